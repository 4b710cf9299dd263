#include "tuner/strike_detector.h"

#include "tuner/peak_bins.h"

#include <algorithm>

namespace {

constexpr double onsetLevel = 0.06;         // quieter input never starts a stroke
constexpr double onsetRise = 1.8;           // a stroke multiplies the level at least this much
constexpr double strokeSpacing = 0.25;      // seconds from one stroke to the next, at least
constexpr double collectFrom = 0.06;        // seconds after the stroke: the attack has passed
constexpr double collectUntil = 0.3;        // the stroke is reported on the first tick from here
constexpr std::size_t collectCapacity = 64; // far more ticks than fit in the collection time
constexpr double lookBack = 0.17;           // seconds of earlier ticks a stroke is measured against

} // namespace

StrikeDetector::StrikeDetector()
{
    strikeBest_.reserve(collectCapacity);
    sorted_.reserve(collectCapacity);
}

std::optional<double> StrikeDetector::tick(double level, double now, std::span<const float> decibels, double sampleRate,
                                           int transformSize)
{
    if (isOnset(level, now)) {
        strikeAt_ = now;
        strikeBest_.clear();
    }
    remember(level, now);
    if (strikeAt_ <= 0)
        return std::nullopt;

    const double age = now - strikeAt_;
    if (age > collectFrom && age < collectUntil) {
        if (const std::optional<double> peak = spectralPeak(decibels, sampleRate, transformSize);
            peak && strikeBest_.size() < collectCapacity)
            strikeBest_.push_back(*peak);
        return std::nullopt;
    }
    if (age < collectUntil || strikeBest_.empty())
        return std::nullopt;
    sorted_.assign(strikeBest_.begin(), strikeBest_.end());
    std::sort(sorted_.begin(), sorted_.end());
    strikeBest_.clear();
    return sorted_[sorted_.size() / 2];
}

bool StrikeDetector::isOnset(double level, double now) const
{
    // The previous tick always counts, however long ago it was.
    double quietest = recent_[(nextLevel_ + recent_.size() - 1) % recent_.size()].level;
    for (const HeardLevel& heard : recent_) {
        if (now - heard.at <= lookBack)
            quietest = std::min(quietest, heard.level);
    }
    return level > onsetLevel && level > onsetRise * quietest && now - strikeAt_ > strokeSpacing;
}

void StrikeDetector::remember(double level, double now)
{
    recent_[nextLevel_] = {now, level};
    nextLevel_ = (nextLevel_ + 1) % recent_.size();
}
