#include "audio/graph/periodic_wave.h"

#include "audio/graph/real_fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <mutex>
#include <numbers>

namespace {

constexpr int rangesPerOctave = 3;
constexpr float centsPerRange = 1200.0f / rangesPerOctave;

int waveSize(double sampleRate)
{
    if (sampleRate <= 24000.0)
        return 2048;
    if (sampleRate <= 88200.0)
        return 4096;
    return 16384;
}

// The sine coefficient of partial n of each waveform (all are odd functions rising at 0).
float partial(OscillatorType type, int n)
{
    const float piFactor = 2.0f / (static_cast<float>(n) * std::numbers::pi_v<float>);
    switch (type) {
    case OscillatorType::sine:
        return n == 1 ? 1.0f : 0.0f;
    case OscillatorType::square:
        return (n & 1) != 0 ? 2.0f * piFactor : 0.0f;
    case OscillatorType::sawtooth:
        return (n & 1) != 0 ? piFactor : -piFactor;
    case OscillatorType::triangle:
        if ((n & 1) == 0)
            return 0.0f;
        return 2.0f * piFactor * piFactor * ((((n - 1) >> 1) & 1) != 0 ? -1.0f : 1.0f);
    }
    return 0.0f;
}

} // namespace

PeriodicWave::PeriodicWave(OscillatorType type, double sampleRate)
    : size_(waveSize(sampleRate)),
      rangeCount_(static_cast<int>(std::lround(rangesPerOctave * std::log2(waveSize(sampleRate))))),
      lowestFundamental_(static_cast<float>(sampleRate) / static_cast<float>(waveSize(sampleRate))),
      rateScale_(static_cast<float>(waveSize(sampleRate)) / static_cast<float>(sampleRate)),
      rangeStart_(rangeCount_),
      steadyFrom_(rangeCount_),
      steadyBelow_(rangeCount_)
{
    const int half = size_ / 2;
    RealFft fft(size_);
    std::vector<std::complex<float>> spectrum(fft.bins());
    float normalisation = 1.0f;
    int previousTop = -1;
    for (int range = 0; range < rangeCount_; ++range) {
        // Each range keeps the partials that stay below Nyquist a third of an octave higher.
        const float keptFraction = static_cast<float>(std::pow(2.0, -range * centsPerRange / 1200.0));
        const int kept = std::min(static_cast<int>(keptFraction * half), half - 1);
        int top = 0;
        for (int n = 1; n <= kept; ++n)
            if (partial(type, n) != 0.0f)
                top = n;
        if (top == previousTop) {
            // The same partials as the range below: share its table.
            rangeStart_[range] = rangeStart_[range - 1];
            continue;
        }
        previousTop = top;
        rangeStart_[range] = tables_.size();
        tables_.resize(tables_.size() + size_ + wrap);
        float* table = &tables_[rangeStart_[range]];
        std::fill(spectrum.begin(), spectrum.end(), std::complex<float>{});
        // x[j] = sum of b[n] sin(2πnj/N): bin n holds -i b[n] / 2 for the unscaled inverse.
        for (int n = 1; n <= kept; ++n)
            spectrum[n] = {0.0f, -0.5f * partial(type, n)};
        fft.inverse(spectrum, std::span<float>(table, size_));
        if (range == 0) {
            float peak = 0.0f;
            for (int j = 0; j < size_; ++j)
                peak = std::max(peak, std::abs(table[j]));
            if (peak > 0.0f)
                normalisation = 1.0f / peak;
        }
        for (int j = 0; j < size_; ++j)
            table[j] *= normalisation;
        std::copy(table, table + wrap, table + size_);
    }
    // A tone whose pitch range and the one above share a table reads it alone; so does every
    // pitch of the run of ranges that share it (range r begins a third of an octave below
    // lowestFundamental × 2^(r/3), as tablesFor places them).
    auto rangeBegins = [this](int range) {
        return range == 0 ? 0.0f : lowestFundamental_ * std::exp2((range - 1) / static_cast<float>(rangesPerOctave));
    };
    for (int range = 0; range + 1 < rangeCount_; ++range) {
        if (rangeStart_[range] != rangeStart_[range + 1])
            continue;
        int first = range;
        while (first > 0 && rangeStart_[first - 1] == rangeStart_[range])
            --first;
        int last = range + 1; // the last range of the run
        while (last + 1 < rangeCount_ && rangeStart_[last + 1] == rangeStart_[range])
            ++last;
        steadyFrom_[range] = rangeBegins(first);
        steadyBelow_[range] = last + 1 == rangeCount_ ? std::numeric_limits<float>::infinity() : rangeBegins(last);
    }
}

PeriodicWave::Tables PeriodicWave::tablesFor(float frequency) const
{
    frequency = std::abs(frequency);
    const float ratio = frequency > 0.0f ? frequency / lowestFundamental_ : 0.5f;
    const float centsAboveLowest = std::log2(ratio) * 1200.0f;
    // One range up, so that partials are dropped just before they would alias.
    const float pitchRange =
        std::clamp(1.0f + centsAboveLowest / centsPerRange, 0.0f, static_cast<float>(rangeCount_ - 1));
    const int more = static_cast<int>(pitchRange);
    const int fewer = std::min(more + 1, rangeCount_ - 1);
    return {&tables_[rangeStart_[more]], &tables_[rangeStart_[fewer]], pitchRange - more, steadyFrom_[more],
            steadyBelow_[more]};
}

PeriodicWaveSet::PeriodicWaveSet(double sampleRate)
    : waves_{PeriodicWave(OscillatorType::sine, sampleRate), PeriodicWave(OscillatorType::square, sampleRate),
             PeriodicWave(OscillatorType::sawtooth, sampleRate), PeriodicWave(OscillatorType::triangle, sampleRate)}
{ }

std::shared_ptr<const PeriodicWaveSet> PeriodicWaveSet::forRate(double sampleRate)
{
    static std::mutex guard;
    static std::vector<std::shared_ptr<const PeriodicWaveSet>> made;
    static std::vector<double> rates;
    const std::lock_guard lock(guard);
    for (std::size_t i = 0; i < rates.size(); ++i)
        if (rates[i] == sampleRate)
            return made[i];
    made.push_back(std::make_shared<const PeriodicWaveSet>(sampleRate));
    rates.push_back(sampleRate);
    return made.back();
}
