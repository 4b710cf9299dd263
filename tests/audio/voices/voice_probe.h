#pragma once
// Offline renders of voices and the measurements their tests make on the samples.

#include "audio/graph/graph_probe.h"
#include "audio/graph/offline_audio_context.h"
#include "audio/test_rate.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

constexpr double voiceRate = testRate;

inline std::size_t frameAt(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * voiceRate));
}

// Renders `seconds` of what `play(ctx, destination)` schedules, with a fixed random seed so
// that noise bursts read the same offsets in every render.
template <typename Play>
std::vector<float> renderVoice(double seconds, Play&& play)
{
    OfflineAudioContext ctx(voiceRate);
    ctx.seedRandom(7);
    play(ctx, ctx.destination());
    return ctx.render(frameAt(seconds));
}

// The amplitude of a sine at `hz` in the samples of [start, start + length) seconds, through
// a Hann window.
inline double toneLevel(const std::vector<float>& samples, double hz, double start, double length)
{
    const std::size_t from = frameAt(start);
    const std::size_t count = frameAt(length);
    std::complex<double> sum;
    double weights = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / count);
        const double phase = -2 * std::numbers::pi * hz * static_cast<double>(n) / voiceRate;
        sum += w * static_cast<double>(samples[from + n]) * std::polar(1.0, phase);
        weights += w;
    }
    return 2.0 * std::abs(sum) / weights;
}

inline double rms(const std::vector<float>& samples, double start, double end)
{
    double energy = 0.0;
    for (std::size_t i = frameAt(start); i < frameAt(end); ++i)
        energy += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(energy / static_cast<double>(frameAt(end) - frameAt(start)));
}

// The largest difference between two renders of the same length.
inline double maxDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double most = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(static_cast<double>(a[i]) - b[i]));
    return a.size() == b.size() ? most : INFINITY;
}

// The time in seconds of the last sample whose magnitude reaches `threshold`, or -1.
inline double lastAbove(const std::vector<float>& samples, double threshold)
{
    for (std::size_t i = samples.size(); i-- > 0;)
        if (std::abs(samples[i]) >= threshold)
            return static_cast<double>(i) / voiceRate;
    return -1.0;
}
