/*
 * Synthesises the metronome's click sounds from a table of recipes. Each of the ten ids holds
 * three strokes (strong, normal and soft), and each stroke has one or two layers. playClick finds
 * the recipe by id and picks the stroke and a gain from the accent. It then hands each layer to
 * playTone or playNoise, which create and schedule their own short-lived nodes. The ids here match
 * the ones the header's clickSounds lists; an id missing from this table plays nothing.
 */
#include "audio/voices/click_voice.h"

#include "audio/voices/primitives.h"

#include <algorithm>
#include <cmath>

namespace {

// One layer of a click: a tone blip (from -> to; equal frequencies do not sweep) or a noise
// burst through a filter. Peaks are fractions of the click's gain.
struct ClickLayer {
    // True for a filtered noise burst; then wave is unused, and from is the filter's frequency.
    bool noise = false;
    OscillatorType wave = OscillatorType::sine;
    BiquadFilterType filter = BiquadFilterType::lowpass;
    // Filter Q, used only by noise layers.
    double q = 1.0;
    double from = 0.0;
    double to = 0.0;
    double peak = 0.0;
    double duration = 0.0;
};

constexpr ClickLayer tone(OscillatorType wave, double from, double to, double peak, double duration)
{
    return {false, wave, BiquadFilterType::lowpass, 1.0, from, to, peak, duration};
}

constexpr ClickLayer noise(BiquadFilterType filter, double frequency, double q, double peak, double duration)
{
    // The frequency goes into both from and to, but playClick reads only from for a noise layer.
    return {true, OscillatorType::sine, filter, q, frequency, frequency, peak, duration};
}

struct ClickStroke {
    std::array<ClickLayer, 2> layers;
    // How many of the layers are used, 1 or 2; one() leaves the second as a default layer that is
    // never played.
    int count = 0;
};

constexpr ClickStroke one(ClickLayer a)
{
    return {{a, ClickLayer{}}, 1};
}
constexpr ClickStroke two(ClickLayer a, ClickLayer b)
{
    return {{a, b}, 2};
}

struct ClickRecipe {
    std::string_view id;
    std::array<ClickStroke, 3> byAccent; // strong, normal, soft
};

using enum OscillatorType;
constexpr auto bandpass = BiquadFilterType::bandpass;
constexpr auto highpass = BiquadFilterType::highpass;

constexpr std::array<ClickRecipe, 10> recipes{{
    {"wood",
     {two(tone(sine, 1700, 1500, 0.9, 0.045), noise(bandpass, 3000, 2, 0.25, 0.012)),
      two(tone(sine, 1150, 1000, 0.9, 0.045), noise(bandpass, 3000, 2, 0.25, 0.012)),
      two(tone(sine, 950, 850, 0.9, 0.03), noise(bandpass, 3000, 2, 0.25, 0.012))}},
    {"click",
     {two(noise(highpass, 5000, 1, 0.9, 0.012), tone(square, 2600, 2600, 0.35, 0.02)),
      two(noise(highpass, 3500, 1, 0.9, 0.012), tone(square, 1800, 1800, 0.35, 0.02)),
      two(noise(highpass, 3500, 1, 0.9, 0.008), tone(square, 1800, 1800, 0.35, 0.02))}},
    {"beep",
     {one(tone(sine, 1760, 1760, 0.6, 0.06)), one(tone(sine, 880, 880, 0.6, 0.06)),
      one(tone(sine, 660, 660, 0.6, 0.03))}},
    {"clave",
     {one(tone(triangle, 3100, 3000, 0.8, 0.05)), one(tone(triangle, 2500, 2400, 0.8, 0.05)),
      one(tone(triangle, 2500, 2400, 0.8, 0.03))}},
    // A falling kick on the one, a rim shot with a crack on the beats, a high tick soft.
    {"rim",
     {one(tone(sine, 150, 45, 0.95, 0.3)), two(tone(square, 900, 700, 0.4, 0.05), noise(highpass, 3000, 1, 0.25, 0.04)),
      one(noise(highpass, 7000, 1, 0.35, 0.04))}},
    {"cowbell",
     {two(tone(square, 845, 845, 0.5, 0.12), tone(square, 1270, 1270, 0.35, 0.1)),
      two(tone(square, 587, 587, 0.5, 0.12), tone(square, 845, 845, 0.35, 0.1)),
      two(tone(square, 587, 587, 0.5, 0.12), tone(square, 845, 845, 0.35, 0.1))}},
    {"tick",
     {two(noise(bandpass, 4200, 3, 0.5, 0.01), tone(triangle, 2100, 1900, 0.4, 0.018)),
      two(noise(bandpass, 2800, 3, 0.5, 0.01), tone(triangle, 1500, 1300, 0.4, 0.018)),
      two(noise(bandpass, 2800, 3, 0.5, 0.01), tone(triangle, 1500, 1300, 0.4, 0.018))}},
    {"bell",
     {two(tone(sine, 1320, 1320, 0.5, 0.35), tone(sine, 3960, 3960, 0.12, 0.15)),
      two(tone(sine, 880, 880, 0.5, 0.35), tone(sine, 2640, 2640, 0.12, 0.15)),
      two(tone(sine, 880, 880, 0.5, 0.12), tone(sine, 2640, 2640, 0.12, 0.15))}},
    {"shaker",
     {one(noise(highpass, 6000, 1, 0.8, 0.06)), one(noise(highpass, 6000, 1, 0.5, 0.06)),
      one(noise(highpass, 6000, 1, 0.5, 0.03))}},
    {"soft",
     {one(tone(sine, 220, 110, 0.9, 0.09)), one(tone(sine, 160, 80, 0.9, 0.09)), one(tone(sine, 160, 80, 0.9, 0.05))}},
}};

// Gain of each accent relative to the level: soft, normal, strong.
constexpr std::array<double, 3> accentFactors{0.45, 0.72, 1.0};

} // namespace

void playClick(AudioContext& ctx, AudioNode& destination, std::string_view soundId, double t, int accent, double level)
{
    // NaN and infinite levels fail these tests too, so nothing is created for them.
    if (accent <= 0 || !(level > 0.0) || !std::isfinite(level))
        return;
    const auto recipe = std::ranges::find(recipes, soundId, &ClickRecipe::id);
    if (recipe == recipes.end())
        return;
    // Accents above 3 count as strong. Example: accent 2 at level 0.8 gives g = 0.8 × 0.72 = 0.576
    // and byAccent[1]; the normal wood tone then peaks at 0.9 × 0.576 ≈ 0.52.
    const int strength = std::min(accent, 3); // 1 soft .. 3 strong
    const double g = level * accentFactors[strength - 1];
    // byAccent runs strong first while accentFactors runs soft first, so the two indices go
    // opposite ways: strength 3 reads byAccent[0] and accentFactors[2].
    const ClickStroke& stroke = recipe->byAccent[3 - strength];
    for (int i = 0; i < stroke.count; ++i) {
        const ClickLayer& layer = stroke.layers[i];
        if (layer.noise)
            playNoise(ctx, destination, t, layer.peak * g, layer.duration, layer.filter, layer.from, layer.q);
        else
            playTone(ctx, destination, t, layer.from, layer.to, layer.peak * g, layer.duration, layer.wave);
    }
}
