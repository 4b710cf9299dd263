#pragma once
// The analysis of the W3C AnalyserNode over a ring of samples: the latest fftSize samples as
// time-domain data, and the decibel spectrum of them (Blackman window, transform scaled by
// 1/fftSize, smoothing over time, 20·log10). Serves the graph's AnalyserNode and the
// microphone. Interface thread.

#include "audio/graph/real_fft.h"
#include "audio/graph/sample_ring.h"

#include <complex>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Analyser {
public:
    static constexpr std::size_t maxFftSize = 32768;

    // Reads `ring`, which must outlive the analyser.
    explicit Analyser(const SampleRing& ring);

    unsigned fftSize() const { return fftSize_; }
    // A power of two from 32 to 32768 (default 2048); other sizes are ignored.
    void setFftSize(unsigned size);
    unsigned frequencyBinCount() const { return fftSize_ / 2; }
    double smoothingTimeConstant() const { return smoothing_; }
    // 0 to 1 (default 0.8); other values are ignored.
    void setSmoothingTimeConstant(double value);
    double minDecibels() const { return minDecibels_; } // default −100
    double maxDecibels() const { return maxDecibels_; } // default −30

    // The first min(out.size(), fftSize) of the latest fftSize samples, oldest first.
    void getFloatTimeDomainData(std::span<float> out);
    // Decibels of the first min(out.size(), frequencyBinCount) bins; −∞ for a silent bin.
    void getFloatFrequencyData(std::span<float> out);
    // The same spectrum scaled to 0..255 between minDecibels and maxDecibels.
    void getByteFrequencyData(std::span<std::uint8_t> out);

private:
    // Transforms the latest samples when new ones have arrived since the last time, and
    // brings the smoothed spectrum up to date for the first `count` bins at least.
    void updateSpectrum(std::size_t count);
    // Works out bins up to `count` of the smoothed spectrum from the latest transform.
    void measureBins(std::size_t count);

    const SampleRing& ring_;
    unsigned fftSize_ = 2048;
    double smoothing_ = 0.8;
    double minDecibels_ = -100.0;
    double maxDecibels_ = -30.0;
    std::unique_ptr<RealFft> fft_;
    std::vector<float> window_;
    std::vector<float> frame_;
    std::vector<std::complex<float>> bins_;
    std::vector<double> smoothed_;
    std::uint64_t analysedAt_ = ~std::uint64_t{0};
    // Bins of the smoothed spectrum worked out from the latest transform. Without smoothing
    // over time a bin is that transform's alone, so only the bins read are worked out.
    std::size_t measured_ = 0;
};
