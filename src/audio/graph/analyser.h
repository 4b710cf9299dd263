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
    // Recomputes the smoothed spectrum when new samples have arrived since the last time.
    void updateSpectrum();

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
};
