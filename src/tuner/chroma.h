#pragma once
// The pitch-class profile of a sound, folded from the peaks of one decibel spectrum, as
// the analyser gives it. Pure function; any thread.

#include <array>
#include <span>

// Index = pitch class, 0 = C. As built here the values are >= 0 and add up to 1, or are
// all 0.
using Chroma = std::array<double, 12>;

// Every peak between low and high Hz that is no more than 40 dB below the loudest adds its
// power, relative to the loudest peak, to the pitch class of its interpolated frequency.
// Peaks of 1000 Hz and above count 0.6 of their power, since they are mostly overtones.
// A spectrum without any peak (silence) or nonsense parameters give all zeros.
Chroma chromaFromSpectrum(std::span<const float> decibels, double sampleRate, int transformSize, double a4 = 440,
                          double low = 60, double high = 2000);
