/*
 * Plays one tabla syllable by looking its normalised form up in a table that gives a right-hand
 * stroke kind and a left-hand bass fraction. It then schedules the matching partial set and
 * filtered noise at time t through the shared primitives. Accent scales the gain first. The bass,
 * when its fraction is above 0, is added after the stroke, so one syllable can sound both hands at
 * once.
 */
#include "audio/voices/tabla_voice.h"

#include "audio/voices/bol.h"
#include "audio/voices/primitives.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Each set is handed whole to playPartials for one stroke kind: open, resonant, closed, and the
// bass head.
constexpr std::array<SinePartial, 5> openSet{
    {{1, 1, 0.55}, {2, 0.6, 0.4}, {3, 0.4, 0.3}, {4, 0.25, 0.2}, {5, 0.15, 0.15}}};
constexpr std::array<SinePartial, 3> resonantSet{{{1, 1, 0.5}, {2, 0.18, 0.15}, {3, 0.08, 0.1}}};
constexpr std::array<SinePartial, 3> closedSet{{{1, 0.6, 0.06}, {2, 0.4, 0.05}, {3, 0.3, 0.04}}};
constexpr std::array<SinePartial, 3> bassSet{{{1, 1, 0.6}, {1.5, 0.3, 0.25}, {2.2, 0.15, 0.15}}};

// What a syllable plays: the right-hand stroke, and the left-hand bass at a fraction of the
// scaled gain (0: none).
enum class Stroke { none, open, resonant, closed, ka };

struct TablaBol {
    std::string_view bol;
    Stroke stroke;
    double bass;
};

// Rows are matched on the exact normalised text, and the first match wins: "din" sounds the
// resonant stroke plus the bass at 0.7 of s, while "ge" sounds only the bass at 0.9 of s.
constexpr TablaBol tablaBols[] = {
    {"na", Stroke::open, 0},       {"ta", Stroke::open, 0},        {"taa", Stroke::open, 0},
    {"da", Stroke::open, 0},       {"tin", Stroke::resonant, 0},   {"tun", Stroke::resonant, 0},
    {"tu", Stroke::resonant, 0},   {"din", Stroke::resonant, 0.7}, {"ti", Stroke::closed, 0},
    {"te", Stroke::closed, 0},     {"ra", Stroke::closed, 0},      {"re", Stroke::closed, 0},
    {"t", Stroke::closed, 0},      {"kit", Stroke::closed, 0},     {"tit", Stroke::closed, 0},
    {"tir", Stroke::closed, 0},    {"dha", Stroke::open, 1},       {"dhaa", Stroke::open, 1},
    {"dhin", Stroke::resonant, 1}, {"dhi", Stroke::resonant, 1},   {"ge", Stroke::none, 0.9},
    {"ga", Stroke::none, 0.9},     {"ghe", Stroke::none, 0.9},     {"gi", Stroke::none, 0.9},
    {"di", Stroke::none, 0.9},     {"n", Stroke::none, 0.9},       {"ka", Stroke::ka, 0},
    {"ke", Stroke::ka, 0},         {"ki", Stroke::ka, 0},          {"kat", Stroke::ka, 0},
    {"kath", Stroke::ka, 0},
};

constexpr auto bandpass = BiquadFilterType::bandpass;

} // namespace

void playTablaBol(AudioContext& ctx, AudioNode& destination, std::string_view bol, double t, double baseFrequency,
                  double gain, int accent)
{
    // The table keys are compared against this normalised form, so they must be written in it.
    const std::string plain = normaliseBol(bol);
    if (plain.empty())
        return;
    const double f = baseFrequency;
    // Accent 3 keeps the full gain, 2 takes 0.85 and every other value 0.7: a gain of 0.5 at
    // accent 2 gives s = 0.425.
    const double s = gain * (accent == 3 ? 1.0 : accent == 2 ? 0.85 : 0.7);

    const auto found = std::ranges::find(tablaBols, std::string_view(plain), &TablaBol::bol);
    // The fallback row has no bass, so an unknown syllable never sounds the left hand.
    const TablaBol row = found != std::end(tablaBols) ? *found : TablaBol{plain, Stroke::closed, 0};

    switch (row.stroke) {
    case Stroke::open:
        playPartials(ctx, destination, t, f, openSet, 0.5 * s);
        playNoise(ctx, destination, t, 0.15 * s, 0.02, bandpass, 4000, 2);
        break;
    case Stroke::resonant:
        playPartials(ctx, destination, t, f, resonantSet, 0.5 * s);
        break;
    case Stroke::closed:
        playPartials(ctx, destination, t, f, closedSet, 0.5 * s);
        playNoise(ctx, destination, t, 0.12 * s, 0.03, bandpass, 3000, 1.5);
        break;
    case Stroke::ka: // the flat left-hand slap
        playTone(ctx, destination, t, f / 2.2, f / 3, 0.6 * s, 0.06);
        playNoise(ctx, destination, t, 0.35 * s, 0.05, BiquadFilterType::lowpass, 900);
        break;
    case Stroke::none:
        break;
    }
    if (row.bass > 0) // the bayan, a low head that glides up and settles
        playPartials(ctx, destination, t, f / 2.6, bassSet, row.bass * s, 0.18);
}
