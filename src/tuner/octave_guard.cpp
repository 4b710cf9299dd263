#include "tuner/octave_guard.h"

#include "tuner/pitch.h"

#include <cmath>

namespace {

// Two ticks read the same octave below while their pitches are this close.
constexpr double sameNoteCents = 80;
// The octave below is believed while its weight keeps at least this share of the last
// tick's. A held tone's weight wavers by far less; a pluck's component below the note loses
// a quarter to a half of it from one tick to the next.
constexpr double lastingWeight = 0.8;

} // namespace

std::optional<PitchEstimate> OctaveGuard::judge(const PitchEstimate& estimate)
{
    if (!(estimate.shorterClarity > 0)) {
        lastWeight_ = 0;
        return estimate;
    }
    // The shorter period's clarity is about (E − 2S) / E for a window of energy E of which S
    // lies in the octave below, which cancels itself at that lag: 1 − clarity is its weight.
    const double weight = 1 - estimate.shorterClarity;
    const bool lasting = lastWeight_ > 0 && std::abs(centsBetween(estimate.hz, lastHz_)) <= sameNoteCents &&
                         weight >= lastingWeight * lastWeight_;
    lastWeight_ = weight;
    lastHz_ = estimate.hz;
    if (lasting)
        return estimate;
    return std::nullopt;
}
