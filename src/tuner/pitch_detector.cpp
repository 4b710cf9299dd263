#include "tuner/pitch_detector.h"

#include <algorithm>
#include <cmath>

namespace {

// The first key maximum at least this share of the highest one is the period.
constexpr double keyMaximumThreshold = 0.9;
// A key maximum near twice the chosen lag that is clearer by this much is the true period:
// a strong second harmonic makes half the period nearly as clear as the period itself.
// Noise moves the heights of a periodic signal's key maxima by well under this.
constexpr double octaveMargin = 0.02;
// How far the key maximum at the double period may lie from twice the chosen lag: this share
// of it, and at least 2 lags.
constexpr double octaveSlack = 0.01;
// A key maximum at half the chosen lag at least this clear is a period in its own right that
// the threshold passed over.
constexpr double clearShorterPeriod = 0.8;

} // namespace

PitchDetector::PitchDetector(int windowSize)
    : size_(std::max(4, windowSize + windowSize % 2)),
      fft_(2 * size_),
      padded_(2 * size_, 0.0f),
      spectrum_(fft_.bins()),
      autocorrelation_(2 * size_),
      differences_(size_)
{
    keyMaxima_.reserve(size_ / 2 + 1);
}

PitchEstimate PitchDetector::detect(std::span<const float> window, double sampleRate)
{
    computeDifferences(window);
    findKeyMaxima();
    if (keyMaxima_.empty() || !(sampleRate > 0))
        return {};

    const Choice choice = chooseKeyMaximum();
    const int tau = choice.lag;
    const double before = differences_[tau - 1];
    const double at = differences_[tau];
    const double after = differences_[tau + 1];
    const double curvature = before - 2 * at + after;
    double lag = tau;
    double height = at;
    if (curvature != 0) {
        const double offset = 0.5 * (before - after) / curvature;
        lag += offset;
        height = at - 0.25 * (before - after) * offset;
    }
    return {sampleRate / lag, std::min(height, 1.0), choice.setAside >= 0 ? differences_[choice.setAside] : 0.0};
}

void PitchDetector::computeDifferences(std::span<const float> window)
{
    // The window's mean is taken away first: an input that sits off zero (a microphone's DC
    // offset, a sampled saxophone's) keeps every lag's difference positive, and the lobes
    // the key maxima come from would never close.
    const std::size_t n = std::min(window.size(), static_cast<std::size_t>(size_));
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j)
        sum += window[j];
    const auto mean = static_cast<float>(n > 0 ? sum / n : 0);
    std::transform(window.begin(), window.begin() + n, padded_.begin(), [mean](float x) { return x - mean; });
    std::fill(padded_.begin() + n, padded_.end(), 0.0f);

    // Autocorrelation as the inverse transform of the power spectrum of the padded window.
    fft_.forward(padded_, spectrum_);
    for (std::complex<float>& bin : spectrum_)
        bin = std::norm(bin);
    fft_.inverse(spectrum_, autocorrelation_);
    const double scale = 1.0 / (2 * size_);

    double energy = 0; // m(τ): the sum of x(j)² + x(j + τ)² over the overlap
    for (int j = 0; j < size_; ++j)
        energy += 2.0 * padded_[j] * padded_[j];
    for (int tau = 0; tau < size_; ++tau) {
        if (tau > 0) {
            const double leaving = padded_[tau - 1];
            const double lastOfOverlap = padded_[size_ - tau];
            energy -= leaving * leaving + lastOfOverlap * lastOfOverlap;
        }
        if (!(energy > 0)) {
            std::fill(differences_.begin() + tau, differences_.end(), 0.0);
            break;
        }
        differences_[tau] = 2 * autocorrelation_[tau] * scale / energy;
    }
}

void PitchDetector::findKeyMaxima()
{
    keyMaxima_.clear();
    const double* n = differences_.data();
    const int last = size_ - 2;
    // A lobe starts where n rises above zero and closes where it falls back to zero or below;
    // the lobe around lag 0 never started, and one still open at the end is not counted.
    int tau = 1;
    while (true) {
        while (tau <= last && !(n[tau - 1] <= 0 && n[tau] > 0))
            ++tau;
        if (tau > last)
            return;
        int best = tau; // the first of the lobe's highest values
        double top = n[tau];
        for (++tau; tau <= last && n[tau] > 0; ++tau) {
            if (n[tau] > top) {
                best = tau;
                top = n[tau];
            }
        }
        if (tau > last)
            return;
        keyMaxima_.push_back(best);
        ++tau; // n[tau] <= 0 here, so no lobe starts at it
    }
}

PitchDetector::Choice PitchDetector::chooseKeyMaximum() const
{
    double highest = 0;
    for (int tau : keyMaxima_)
        highest = std::max(highest, differences_[tau]);
    Choice choice{keyMaxima_.front()};
    int& chosen = choice.lag;
    for (int tau : keyMaxima_) {
        if (differences_[tau] >= keyMaximumThreshold * highest) {
            chosen = tau;
            break;
        }
    }
    const double halfSlack = std::max(2.0, octaveSlack * chosen);
    for (int tau : keyMaxima_) {
        if (tau < chosen && std::abs(2 * tau - chosen) <= halfSlack && differences_[tau] >= clearShorterPeriod) {
            choice.setAside = tau;
            break;
        }
    }
    // Prefer the period twice as long while it is clearly clearer.
    for (bool doubled = true; doubled;) {
        doubled = false;
        const double slack = std::max(2.0, octaveSlack * 2 * chosen);
        for (int tau : keyMaxima_) {
            if (std::abs(tau - 2 * chosen) <= slack && differences_[tau] > differences_[chosen] + octaveMargin) {
                choice.setAside = chosen;
                chosen = tau;
                doubled = true;
                break;
            }
        }
    }
    return choice;
}
