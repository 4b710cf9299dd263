#pragma once
// Reading peaks from an analyser's decibel spectrum: bin k stands for k × sample rate /
// transform size Hz. Shared by everything in the tuner that looks for spectral peaks.
// Pure functions; any thread.

#include <cstddef>
#include <optional>
#include <span>

// Bins first..last (inclusive) between two frequencies, kept two bins clear of the bottom
// of the spectrum and one bin clear of its top, so that every bin has both neighbours.
// Empty when first > last.
struct BinRange {
    int first = 0;
    int last = -1;
};

BinRange binRange(std::size_t binCount, double binWidth, double low, double high);

// Where the true peak lies, in bins from k (-0.5..0.5 for a local maximum), from a
// parabola through the decibel values of bins k - 1, k and k + 1. Bin k must have both
// neighbours.
double peakOffset(std::span<const float> spectrum, int k);

// Hz: a drum stroke's pitch is looked for no higher than this by default.
inline constexpr double strikePeakHighest = 1200;

// The frequency of the loudest bin between low and high Hz, refined by peakOffset; none
// when that range is empty or its loudest bin is below -80 dB.
std::optional<double> spectralPeak(std::span<const float> decibels, double sampleRate, int transformSize,
                                   double low = 80, double high = strikePeakHighest);
