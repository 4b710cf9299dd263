/*
 * Turns a band of Hz into bin indices, fits a parabola through a peak's three decibel values, and
 * joins both in spectralPeak to give the loudest bin's refined frequency.
 */
#include "tuner/peak_bins.h"

#include <algorithm>
#include <cmath>

BinRange binRange(std::size_t binCount, double binWidth, double low, double high)
{
    // Example: 60 Hz at 48000 / 8192 ≈ 5.86 Hz per bin gives floor(10.24) = bin 10.
    const double first = std::max(2.0, std::floor(low / binWidth));
    const double last = std::min(static_cast<double>(binCount) - 2, std::ceil(high / binWidth));
    if (!(first <= last))
        return {};
    return {static_cast<int>(first), static_cast<int>(last)};
}

double peakOffset(std::span<const float> spectrum, int k)
{
    const double below = spectrum[k - 1];
    const double at = spectrum[k];
    const double above = spectrum[k + 1];
    double denominator = below - 2 * at + above;
    // Three equal values give zero curvature; dividing by 1 instead then yields offset 0.
    if (denominator == 0)
        denominator = 1;
    const double offset = 0.5 * (below - above) / denominator;
    // A silent neighbour (-infinity dB) leaves no parabola to fit: take the bin itself.
    return std::isfinite(offset) ? offset : 0;
}

std::optional<double> spectralPeak(std::span<const float> decibels, double sampleRate, int transformSize, double low,
                                   double high)
{
    if (!(sampleRate > 0) || transformSize <= 0)
        return std::nullopt;
    const double binWidth = sampleRate / transformSize;
    const BinRange bins = binRange(decibels.size(), binWidth, low, high);
    if (bins.first > bins.last)
        return std::nullopt;
    int loudest = bins.first;
    for (int k = bins.first + 1; k <= bins.last; ++k) {
        if (decibels[k] > decibels[loudest])
            loudest = k;
    }
    // Written with ! so that a NaN loudest bin is rejected as well.
    if (!(decibels[loudest] >= -80))
        return std::nullopt;
    return (loudest + peakOffset(decibels, loudest)) * binWidth;
}
