#pragma once
// Test signals made in code: sums of sine partials with an optional decay, and noise.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

struct Tone {
    double hz;
    double amplitude;
};

// `count` samples of the partials, starting at sample `from` of the tone, each partial
// decaying by `decayPerSecond` (a factor of e per 1/decay seconds; 0 for none).
inline std::vector<float> toneSamples(std::span<const Tone> partials, double sampleRate, std::size_t count,
                                      std::size_t from = 0, double decayPerSecond = 0)
{
    std::vector<float> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(from + n) / sampleRate;
        double x = 0;
        for (const Tone& partial : partials)
            x += partial.amplitude * std::sin(2 * std::numbers::pi * partial.hz * t);
        samples[n] = static_cast<float>(x * std::exp(-decayPerSecond * t));
    }
    return samples;
}

// White noise, uniform in -amplitude..amplitude, the same on every run.
inline std::vector<float> noiseSamples(double amplitude, std::size_t count, std::uint32_t seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<float> samples(count);
    for (float& x : samples)
        x = static_cast<float>(uniform(generator));
    return samples;
}
