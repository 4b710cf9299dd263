#include "audio/voices/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Every source rings this long past its envelope before it stops itself.
constexpr double tail = 0.05;

// The envelope's floor: exponential ramps cannot reach 0.
constexpr float floorGain = 0.0001f;

std::shared_ptr<GainNode> envelopedGain(AudioContext& ctx, AudioNode& destination, double t, double peak, double d,
                                        double attack)
{
    auto gain = ctx.createGain();
    applyEnvelope(gain->gain(), t, peak, d, attack);
    gain->connect(destination);
    return gain;
}

} // namespace

void applyEnvelope(AudioParam& gain, double t, double peak, double d, double attack)
{
    // A peak at or below the floor would make the rise a fall; NaN is raised as well.
    const double top = peak >= 0.001 ? peak : 0.001;
    gain.setValueAtTime(floorGain, t);
    gain.exponentialRampToValueAtTime(static_cast<float>(top), t + attack);
    gain.exponentialRampToValueAtTime(floorGain, t + d);
}

std::shared_ptr<const AudioBuffer> noiseBuffer(AudioContext& ctx)
{
    static std::shared_ptr<AudioBuffer> kept;
    const double rate = ctx.sampleRate();
    if (kept && kept->sampleRate() == rate)
        return kept;

    auto buffer = ctx.createBuffer(static_cast<std::size_t>(std::lround(rate)), rate);
    // A fixed linear congruential generator, so that every run sounds the same.
    std::uint64_t state = 12345;
    for (float& sample : buffer->getChannelData()) {
        state = (state * 1103515245u + 12345u) % 2147483648u;
        sample = static_cast<float>(static_cast<double>(state) / 1073741823.0 - 1.0);
    }
    kept = std::move(buffer);
    return kept;
}

void playTone(AudioContext& ctx, AudioNode& destination, double t, double f0, double f1, double peak, double d,
              OscillatorType type, double sweep)
{
    if (!std::isfinite(t))
        return;
    auto osc = ctx.createOscillator();
    osc->setType(type);
    osc->frequency().setValueAtTime(static_cast<float>(f0), t);
    if (f1 != f0)
        osc->frequency().exponentialRampToValueAtTime(static_cast<float>(std::max(f1, 20.0)), t + std::min(d, sweep));
    osc->connect(*envelopedGain(ctx, destination, t, peak, d, 0.002));
    osc->start(t);
    osc->stop(t + d + tail);
}

void playNoise(AudioContext& ctx, AudioNode& destination, double t, double peak, double d, BiquadFilterType filter,
               double frequency, double q)
{
    if (!std::isfinite(t))
        return;
    auto source = ctx.createBufferSource();
    source->setBuffer(noiseBuffer(ctx));
    auto biquad = ctx.createBiquadFilter();
    biquad->setType(filter);
    biquad->frequency().setValue(static_cast<float>(frequency));
    biquad->Q().setValue(static_cast<float>(q));
    source->connect(*biquad).connect(*envelopedGain(ctx, destination, t, peak, d, 0.002));
    // A random offset into the one buffer, so that successive bursts differ.
    source->start(t, ctx.random() * 0.5);
    source->stop(t + d + tail);
}

void playPartials(AudioContext& ctx, AudioNode& destination, double t, double f, std::span<const SinePartial> partials,
                  double level, double bend)
{
    if (!std::isfinite(t))
        return;
    for (const SinePartial& partial : partials) {
        const double u = f * partial.multiple;
        auto osc = ctx.createOscillator();
        AudioParam& frequency = osc->frequency();
        if (bend == 0.0) {
            frequency.setValueAtTime(static_cast<float>(u), t);
        } else {
            // The head is struck slightly flat, tightens above pitch, then settles.
            frequency.setValueAtTime(static_cast<float>(u * (1.0 - 0.25 * bend)), t);
            frequency.exponentialRampToValueAtTime(static_cast<float>(u * (1.0 + bend)), t + 0.12);
            frequency.exponentialRampToValueAtTime(static_cast<float>(u), t + 0.35);
        }
        osc->connect(*envelopedGain(ctx, destination, t, level * partial.amplitude, partial.duration, 0.001));
        osc->start(t);
        osc->stop(t + partial.duration + tail);
    }
}
