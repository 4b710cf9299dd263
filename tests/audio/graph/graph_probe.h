#pragma once
// Small offline fixtures for graph tests: a source of constant 1 (so a gain's output is its
// param's value, frame by frame) and measurements of rendered sound.

#include "audio/graph/offline_audio_context.h"
#include "audio/graph/real_fft.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

// A buffer source of ones, started at `when`, `seconds` long.
inline std::shared_ptr<AudioBufferSourceNode> onesSource(OfflineAudioContext& context, double seconds,
                                                         double when = 0.0)
{
    auto buffer = context.createBuffer(static_cast<std::size_t>(seconds * context.sampleRate()), context.sampleRate());
    for (float& sample : buffer->getChannelData())
        sample = 1.0f;
    auto source = context.createBufferSource();
    source->setBuffer(buffer);
    source->start(when);
    return source;
}

// A gain fed by constant 1 into the destination: rendering shows the gain param's values.
struct GainProbe {
    explicit GainProbe(OfflineAudioContext& context, double seconds = 2.0)
        : source(onesSource(context, seconds)), gain(context.createGain())
    {
        source->connect(*gain).connect(context.destination());
    }
    std::shared_ptr<AudioBufferSourceNode> source;
    std::shared_ptr<GainNode> gain;
};

// The frequency of a periodic signal from its rising zero crossings (interpolated between
// frames), over frames [from, to).
inline double measuredFrequency(const std::vector<float>& samples, std::size_t from, std::size_t to, double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

// Magnitudes of the spectrum of samples[from, from + size), rectangular window, scaled so
// that a full-scale sine on a bin gives 0.5.
inline std::vector<double> magnitudes(const std::vector<float>& samples, std::size_t from, int size)
{
    RealFft fft(size);
    std::vector<std::complex<float>> bins(fft.bins());
    fft.forward(std::vector<float>(samples.begin() + from, samples.begin() + from + size), bins);
    std::vector<double> result(bins.size());
    for (std::size_t k = 0; k < bins.size(); ++k)
        result[k] = std::abs(bins[k]) / size;
    return result;
}

// The amplitude of the component at `frequency` in samples[from, to), by correlation with a
// sine and cosine at that frequency (exact for a steady tone over many periods).
inline double toneAmplitude(const std::vector<float>& samples, std::size_t from, std::size_t to, double frequency,
                            double sampleRate)
{
    std::complex<double> sum;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) *
               std::polar(1.0, -2.0 * 3.14159265358979323846 * frequency * static_cast<double>(i) / sampleRate);
    return 2.0 * std::abs(sum) / static_cast<double>(to - from);
}

inline double peakAmplitude(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<double>(samples[i])));
    return peak;
}

inline double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}
