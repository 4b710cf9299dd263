/*
 * Turns one beat of a tala into a stroke: the instrument id picks a voice, and the level, clamped
 * to at most 3, picks the stroke and its loudness. The tabla and mridangam reuse their bol voices
 * with one fixed syllable per level. The cymbals sound at a fixed pitch. The other drums are built
 * here from partials and noise tuned to the folded Sa, and every sound is scheduled at t on the
 * given destination.
 */
#include "audio/voices/tala_beat_voice.h"

#include "audio/voices/bol.h"
#include "audio/voices/mridangam_voice.h"
#include "audio/voices/primitives.h"
#include "audio/voices/tabla_voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr auto bandpass = BiquadFilterType::bandpass;
constexpr auto highpass = BiquadFilterType::highpass;
constexpr auto lowpass = BiquadFilterType::lowpass;

// Hand cymbals at a fixed pitch c (they do not follow Sa): ringing with their inharmonic
// overtones, or muted by closing the hands.
void playCymbal(AudioContext& ctx, AudioNode& destination, double t, double c, bool ringing, double b)
{
    // Partials at 1, 2.76, 5.4 and 8.93 times c, each quieter than the last; for the talam's 1250
    // Hz the upper three are 3450, 6750 and about 11163 Hz.
    if (ringing) {
        playTone(ctx, destination, t, c, c, 0.5 * b, 1.1);
        playTone(ctx, destination, t, 2.76 * c, 2.76 * c, 0.35 * b, 0.8);
        playTone(ctx, destination, t, 5.4 * c, 5.4 * c, 0.25 * b, 0.6);
        playTone(ctx, destination, t, 8.93 * c, 8.93 * c, 0.15 * b, 0.4);
        playNoise(ctx, destination, t, 0.25 * b, 0.05, highpass, 6000);
    } else {
        // The muted stroke is mostly a short band-passed noise, with only a faint, brief trace of
        // the 2.76 overtone.
        playNoise(ctx, destination, t, 0.5 * b, 0.06, bandpass, 5200, 1.5);
        playTone(ctx, destination, t, 2.76 * c, 2.76 * c, 0.12 * b, 0.05);
    }
}

// The kanjira's jingles: three quick rattles.
void playJingles(AudioContext& ctx, AudioNode& destination, double t, double b)
{
    // Bursts at t, t + 12 ms and t + 24 ms, all at the same gain.
    for (const double after : {0.0, 0.012, 0.024})
        playNoise(ctx, destination, t + after, 0.22 * b, 0.07, highpass, 7500);
}

void playGhatam(AudioContext& ctx, AudioNode& destination, double t, int level, double f, double g)
{
    if (level == 3) { // gumki: the open mouth pressed against the belly
        playTone(ctx, destination, t, f / 2.2, f / 3, 0.9 * g, 0.35);
        playNoise(ctx, destination, t, 0.2 * g, 0.03, lowpass, 600);
    }
    // Level 1 shortens the main partial and plays at 0.35 of g instead of 0.6; with the folded Sa
    // at 200 Hz the pot sounds at 300 Hz.
    const double d = level == 1 ? 0.04 : 0.12;
    const std::array<SinePartial, 2> tone{{{1, 1, d}, {2.3, 0.4, 0.06}}};
    playPartials(ctx, destination, t, 1.5 * f, tone, level == 1 ? 0.35 * g : 0.6 * g);
    playNoise(ctx, destination, t, 0.25 * g, 0.02, bandpass, 3500, 2);
}

void playKanjira(AudioContext& ctx, AudioNode& destination, double t, int level, double f, double g)
{
    // Level 1 is jingles alone at 0.6 of g; levels 2 and 3 play a head tone first and then the
    // jingles at full g.
    if (level == 1) {
        playJingles(ctx, destination, t, 0.6 * g);
        return;
    }
    if (level == 3) {
        constexpr std::array<SinePartial, 2> bass{{{1, 1, 0.4}, {1.6, 0.3, 0.2}}};
        playPartials(ctx, destination, t, f / 2, bass, 0.8 * g, 0.25);
    } else {
        constexpr std::array<SinePartial, 2> ring{{{1, 1, 0.15}, {2, 0.3, 0.1}}};
        playPartials(ctx, destination, t, f, ring, 0.5 * g);
    }
    playJingles(ctx, destination, t, g);
}

void playPakhawaj(AudioContext& ctx, AudioNode& destination, double t, int level, double f, double g)
{
    // The pakhawaj sits an octave below Sa; level 1 stops after its short closed stroke, and level
    // 3 adds a deep head two octaves below Sa on top of the open one.
    if (level == 1) {
        constexpr std::array<SinePartial, 2> closed{{{1, 0.6, 0.06}, {2, 0.5, 0.05}}};
        playPartials(ctx, destination, t, f / 2, closed, 0.5 * g);
        return;
    }
    constexpr std::array<SinePartial, 3> open{{{1, 1, 0.5}, {2, 0.5, 0.35}, {3, 0.3, 0.25}}};
    playPartials(ctx, destination, t, f / 2, open, 0.55 * g);
    if (level == 3) {
        constexpr std::array<SinePartial, 2> deep{{{1, 1, 0.7}, {1.5, 0.3, 0.3}}};
        playPartials(ctx, destination, t, f / 4, deep, 0.9 * g, 0.12);
    }
}

void playDholak(AudioContext& ctx, AudioNode& destination, double t, int level, double f, double g)
{
    // Only level 3 adds the bass at a third of Sa; the skin stroke at 1.2 times Sa and the noise
    // play on every level.
    if (level == 3) {
        constexpr std::array<SinePartial, 2> bass{{{1, 1, 0.45}, {1.6, 0.25, 0.2}}};
        playPartials(ctx, destination, t, f / 3, bass, 0.9 * g, 0.3);
    }
    const double d = level == 1 ? 0.05 : 0.1;
    const std::array<SinePartial, 2> skin{{{1, 0.6, d}, {2.2, 0.4, 0.06}}};
    playPartials(ctx, destination, t, 1.2 * f, skin, level == 1 ? 0.4 * g : 0.6 * g);
    playNoise(ctx, destination, t, 0.25 * g, 0.03, bandpass, 2800, 1.5);
}

} // namespace

void playTalaBeat(AudioContext& ctx, AudioNode& destination, std::string_view instrumentId, double t, int level,
                  double sa, double gain)
{
    // The !(gain > 0.0) test also turns NaN away, and isfinite turns away infinity.
    if (level <= 0 || !(gain > 0.0) || !std::isfinite(gain))
        return;
    // Clamping keeps bols[level - 1] inside its three entries: a level of 5 plays as 3.
    level = std::min(level, 3);
    // Every drum below is tuned to this f; the cymbals ignore it.
    const double f = foldToSaOctave(sa);
    const double g = gain;

    if (instrumentId == "talam" || instrumentId == "manjira") {
        // Claps ring the cymbals; counts, waves and subdivisions mute them.
        const double c = instrumentId == "talam" ? 1250.0 : 1700.0;
        // Levels 2 and 3 ring and level 1 is muted; only level 3 plays at full gain, the others at
        // 0.8 of it.
        playCymbal(ctx, destination, t, c, level > 1, level == 3 ? g : 0.8 * g);
    } else if (instrumentId == "mridangam") {
        constexpr std::array<std::string_view, 3> bols{"Ta", "Nam", "Dheem"};
        playMridangamBol(ctx, destination, bols[level - 1], t, f, g, level);
    } else if (instrumentId == "tabla") {
        constexpr std::array<std::string_view, 3> bols{"Ti", "Dhin", "Dha"};
        // The level doubles as the accent, so Ti also plays at 0.7 of the gain and Dha at the full
        // gain.
        playTablaBol(ctx, destination, bols[level - 1], t, f, g, level);
    } else if (instrumentId == "ghatam") {
        playGhatam(ctx, destination, t, level, f, g);
    } else if (instrumentId == "kanjira") {
        playKanjira(ctx, destination, t, level, f, g);
    } else if (instrumentId == "pakhawaj") {
        playPakhawaj(ctx, destination, t, level, f, g);
    } else if (instrumentId == "dholak") {
        playDholak(ctx, destination, t, level, f, g);
    }
}
