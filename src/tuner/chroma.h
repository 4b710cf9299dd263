#pragma once
// The pitch-class profile of a sound, folded from the peaks of one decibel spectrum, as
// the analyser gives it. Pure function; any thread.

#include <array>
#include <span>

// Index = pitch class, 0 = C. As built here the values are >= 0 and add up to 1, or are
// all 0.
using Chroma = std::array<double, 12>;

// Hz: the chroma looks at no peak above this by default.
inline constexpr double chromaHighest = 2000;

// Every peak between low and high Hz that is no more than 40 dB below the loudest adds a
// weight to the pitch class of its interpolated frequency: 1 for the loudest, 10^(dB / 25)
// for a peak dB below it (0.16 at 20 dB down), so that a chord's quieter notes still count.
// Peaks of 1000 Hz and above count 0.6, since they are mostly overtones.
// A spectrum without any peak (silence) or nonsense parameters give all zeros.
Chroma chromaFromSpectrum(std::span<const float> decibels, double sampleRate, int transformSize, double a4 = 440,
                          double low = 60, double high = chromaHighest);
