/*
 * Plays one mridangam syllable. normaliseBol reduces it to lowercase letters, and a table maps it
 * to one of seven strokes. Each stroke is built from sine partial stacks, tone blips and noise
 * bursts from the shared primitives, all scaled by the gain and accent.
 */
#include "audio/voices/mridangam_voice.h"

#include "audio/voices/bol.h"
#include "audio/voices/primitives.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Each partial is {multiple of f, amplitude, ring time in s}.
constexpr std::array<SinePartial, 5> namSet{
    {{1, 0.7, 0.9}, {2, 0.8, 0.7}, {3, 0.5, 0.5}, {4, 0.3, 0.35}, {5, 0.15, 0.25}}};
constexpr std::array<SinePartial, 2> dinSet{{{1, 1, 0.7}, {2, 0.2, 0.25}}};
constexpr std::array<SinePartial, 4> chapuSet{{{2, 0.3, 0.3}, {3, 0.6, 0.6}, {4, 0.9, 0.8}, {5, 0.3, 0.4}}};
constexpr std::array<SinePartial, 3> taSet{{{1, 0.5, 0.05}, {2, 0.5, 0.05}, {3, 0.4, 0.04}}};
constexpr std::array<SinePartial, 2> thomSet{{{1, 1, 0.45}, {1.6, 0.25, 0.2}}};

enum class Stroke { nam, din, chapu, thom, dheem, damped, ta };

struct MridangamBol {
    std::string_view bol;
    Stroke stroke;
};

// Looked up with the normalised syllable, so entries must be lowercase a to z; the first match
// wins.
constexpr MridangamBol mridangamBols[] = {
    {"nam", Stroke::nam},     {"na", Stroke::nam},     {"mi", Stroke::nam},       {"nu", Stroke::nam},
    {"din", Stroke::din},     {"di", Stroke::din},     {"dhi", Stroke::din},      {"dhin", Stroke::din},
    {"chapu", Stroke::chapu}, {"cha", Stroke::chapu},  {"chaa", Stroke::chapu},   {"thom", Stroke::thom},
    {"tom", Stroke::thom},    {"jo", Stroke::thom},    {"dhom", Stroke::thom},    {"gu", Stroke::thom},
    {"dheem", Stroke::dheem}, {"dhim", Stroke::dheem}, {"jham", Stroke::dheem},   {"tha", Stroke::damped},
    {"ki", Stroke::damped},   {"ka", Stroke::damped},  {"kitta", Stroke::damped}, {"dhit", Stroke::damped},
    {"ta", Stroke::ta},       {"tak", Stroke::ta},     {"ri", Stroke::ta},        {"ku", Stroke::ta},
    {"ti", Stroke::ta},       {"te", Stroke::ta},
};

constexpr auto lowpass = BiquadFilterType::lowpass;

// The left head (thoppi): a deep stroke that sags as it rings.
void playThom(AudioContext& ctx, AudioNode& destination, double t, double f, double b)
{
    // A third of f with bend -0.1: for f = 300 the partial starts at 102.5 Hz, dips to 90 Hz at
    // 0.12 s and settles at 100 Hz by 0.35 s.
    playPartials(ctx, destination, t, f / 3, thomSet, b, -0.1);
    playNoise(ctx, destination, t, 0.2 * b, 0.06, lowpass, 400);
}

} // namespace

void playMridangamBol(AudioContext& ctx, AudioNode& destination, std::string_view bol, double t, double baseFrequency,
                      double gain, int accent)
{
    const std::string plain = normaliseBol(bol);
    // A syllable with no letters a to z, such as "...", normalises to empty and makes no node.
    if (plain.empty())
        return;
    const double f = baseFrequency;
    // Accent 3 gives the full gain, 2 gives 0.85 and any other value 0.65; gain 0.8 at accent 2
    // gives s = 0.68.
    const double s = gain * (accent == 3 ? 1.0 : accent == 2 ? 0.85 : 0.65);

    const auto found = std::ranges::find(mridangamBols, std::string_view(plain), &MridangamBol::bol);
    const Stroke stroke = found != std::end(mridangamBols) ? found->stroke : Stroke::ta;

    switch (stroke) {
    case Stroke::nam:
        playPartials(ctx, destination, t, f, namSet, 0.45 * s);
        break;
    case Stroke::din:
        playPartials(ctx, destination, t, f, dinSet, 0.55 * s);
        break;
    case Stroke::chapu:
        playPartials(ctx, destination, t, f, chapuSet, 0.35 * s);
        break;
    case Stroke::thom:
        playThom(ctx, destination, t, f, s);
        break;
    case Stroke::dheem:
        playPartials(ctx, destination, t, f, dinSet, 0.5 * s);
        playThom(ctx, destination, t, f, s);
        break;
    case Stroke::damped:
        // A dull thud falling over 50 ms: for f = 300 it goes from 120 Hz to about 86 Hz.
        playTone(ctx, destination, t, f / 2.5, f / 3.5, 0.55 * s, 0.05);
        playNoise(ctx, destination, t, 0.3 * s, 0.04, lowpass, 700);
        break;
    case Stroke::ta:
        playPartials(ctx, destination, t, f, taSet, 0.6 * s);
        playNoise(ctx, destination, t, 0.2 * s, 0.03, BiquadFilterType::bandpass, 2500, 1.2);
        break;
    }
}
