#pragma once
// What the analyser reports for a sum of sines: the magnitude of the Blackman-windowed
// transform of `size` samples, scaled by 1 / size, in decibels, one value per bin below
// half the transform size, as the Web Audio AnalyserNode gives it.

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

struct Partial {
    double hz;
    double amplitude;
};

// `size` must be a power of two.
inline std::vector<float> analyserSpectrum(std::span<const Partial> partials, double sampleRate, int size = 8192)
{
    const double tau = 2 * std::numbers::pi;
    std::vector<double> windowed(size);
    for (int n = 0; n < size; ++n) {
        double sample = 0;
        for (const Partial& partial : partials)
            sample += partial.amplitude * std::sin(tau * partial.hz * n / sampleRate);
        const double blackman = 0.42 - 0.5 * std::cos(tau * n / size) + 0.08 * std::cos(2 * tau * n / size);
        windowed[n] = sample * blackman;
    }
    std::vector<double> cosines(size), sines(size);
    for (int n = 0; n < size; ++n) {
        cosines[n] = std::cos(tau * n / size);
        sines[n] = std::sin(tau * n / size);
    }
    // A plain discrete Fourier transform: slow, but plainly right.
    std::vector<float> decibels(size / 2);
    for (int k = 0; k < size / 2; ++k) {
        double re = 0, im = 0;
        for (int n = 0; n < size; ++n) {
            const int turn = (k * n) & (size - 1);
            re += windowed[n] * cosines[turn];
            im -= windowed[n] * sines[turn];
        }
        decibels[k] = static_cast<float>(20 * std::log10(std::hypot(re, im) / size));
    }
    return decibels;
}
