/*
 * Produces the AnalyserNode readings from the latest ring samples. setFftSize rebuilds the
 * transform, window and buffers. updateSpectrum transforms only when the ring's write count has
 * moved, and measureBins folds each bin's magnitude into the smoothed spectrum at most once per
 * transform, tracked by measured_.
 */
#include "audio/graph/analyser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

Analyser::Analyser(const SampleRing& ring) : ring_(ring)
{
    setFftSize(2048);
}

void Analyser::setFftSize(unsigned size)
{
    // x & (x − 1) is zero only for powers of two: 2048 & 2047 = 0, while 3000 & 2999 ≠ 0.
    if (size < 32 || size > maxFftSize || (size & (size - 1)) != 0)
        return;
    // Asking for the current size keeps the window and the smoothed spectrum as they are.
    if (fft_ != nullptr && size == fftSize_)
        return;
    fftSize_ = size;
    fft_ = std::make_unique<RealFft>(static_cast<int>(size));
    // The Blackman window with alpha 0.16.
    window_.resize(size);
    // a0 = (1 − 0.16)/2, a1 = 1/2, a2 = 0.16/2.
    const double a0 = 0.42, a1 = 0.5, a2 = 0.08;
    for (unsigned n = 0; n < size; ++n) {
        const double phase = 2.0 * std::numbers::pi * n / size;
        window_[n] = static_cast<float>(a0 - a1 * std::cos(phase) + a2 * std::cos(2.0 * phase));
    }
    frame_.assign(size, 0.0f);
    bins_.assign(fft_->bins(), {});
    smoothed_.assign(size / 2, 0.0);
    // All ones marks that nothing has been transformed yet, so the next read transforms whatever
    // the ring holds.
    analysedAt_ = ~std::uint64_t{0};
    measured_ = 0;
}

void Analyser::setSmoothingTimeConstant(double value)
{
    if (!(value >= 0.0 && value <= 1.0))
        return;
    // Smoothing from here on starts from every bin of the latest spectrum.
    measureBins(smoothed_.size());
    smoothing_ = value;
}

void Analyser::getFloatTimeDomainData(std::span<float> out)
{
    ring_.readLatest(frame_);
    const std::size_t count = std::min<std::size_t>(out.size(), fftSize_);
    std::copy_n(frame_.begin(), count, out.begin());
}

void Analyser::updateSpectrum(std::size_t count)
{
    // Without new samples the spectrum (and its smoothing) stays as it is.
    if (const std::uint64_t written = ring_.written(); written != analysedAt_) {
        analysedAt_ = written;
        ring_.readLatest(frame_);
        for (unsigned n = 0; n < fftSize_; ++n)
            frame_[n] *= window_[n];
        fft_->forward(frame_, bins_);
        // Every bin now needs its share of this new transform.
        measured_ = 0;
    }
    // With smoothing, each bin depends on every earlier transform, so all bins are brought up to
    // date; without smoothing, only the bins asked for are.
    measureBins(smoothing_ > 0.0 ? smoothed_.size() : count);
}

void Analyser::measureBins(std::size_t count)
{
    if (analysedAt_ == ~std::uint64_t{0})
        return; // nothing transformed yet
    const double scale = 1.0 / fftSize_;
    for (std::size_t k = measured_; k < std::min(count, smoothed_.size()); ++k) {
        // As std::abs, without its guard against overflow, which the floats of a transform of
        // samples within -1..1 never come near.
        const double re = bins_[k].real(), im = bins_[k].imag();
        const double magnitude = std::sqrt(re * re + im * im) * scale;
        // With a constant of 0.8, a previous value of 0.1 and a magnitude of 0.5: 0.08 + 0.1 =
        // 0.18.
        double value = smoothing_ * smoothed_[k] + (1.0 - smoothing_) * magnitude;
        if (!std::isfinite(value))
            value = 0.0;
        smoothed_[k] = value;
    }
    measured_ = std::max(measured_, std::min(count, smoothed_.size()));
}

void Analyser::getFloatFrequencyData(std::span<float> out)
{
    const std::size_t count = std::min(out.size(), smoothed_.size());
    updateSpectrum(count);
    for (std::size_t k = 0; k < count; ++k)
        out[k] = smoothed_[k] > 0.0 ? static_cast<float>(20.0 * std::log10(smoothed_[k]))
                                    : -std::numeric_limits<float>::infinity();
}

void Analyser::getByteFrequencyData(std::span<std::uint8_t> out)
{
    const std::size_t count = std::min(out.size(), smoothed_.size());
    updateSpectrum(count);
    const double range = maxDecibels_ - minDecibels_;
    for (std::size_t k = 0; k < count; ++k) {
        const double db =
            smoothed_[k] > 0.0 ? 20.0 * std::log10(smoothed_[k]) : -std::numeric_limits<double>::infinity();
        // With the defaults the range is 70 dB, so −65 dB gives floor(255/70 × 35) = 127, and −∞
        // clamps to 0.
        const double scaled = std::floor(255.0 / range * (db - minDecibels_));
        out[k] = static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
    }
}
