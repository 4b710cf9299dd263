#include "rhythm/tap_tempo.h"

#include <cmath>

#include "rhythm/round.h"

std::optional<int> tapTempo(const std::vector<double>& tapsMs)
{
    constexpr double kChainGapMs = 2500;
    constexpr std::size_t kMaxTaps = 8;
    if (tapsMs.size() < 2)
        return std::nullopt;
    // Walk back from the newest tap while the chain holds.
    std::size_t first = tapsMs.size() - 1;
    while (first > 0 && tapsMs.size() - first < kMaxTaps && tapsMs[first] - tapsMs[first - 1] < kChainGapMs)
        --first;
    const std::size_t kept = tapsMs.size() - first;
    if (kept < 2)
        return std::nullopt;
    const double mean = (tapsMs.back() - tapsMs[first]) / static_cast<double>(kept - 1);
    // Taps out of order or on one instant give no tempo rather than an infinite one.
    if (!(mean > 0) || !std::isfinite(mean))
        return std::nullopt;
    const double bpm = roundHalfUp(60000.0 / mean);
    if (bpm > 1e9)
        return std::nullopt;
    return static_cast<int>(bpm);
}
