/*
 * Keeps an exponentially weighted chroma profile and names chords and active notes from it only on
 * every third frame.
 */
#include "tuner/chord_profile.h"

namespace {

constexpr double keep = 0.6; // share of the profile a new frame leaves
constexpr int framesPerNaming = 3;
constexpr int chordsShown = 4;
constexpr double activeThreshold = 0.35;

} // namespace

bool ChordProfile::add(const Chroma& frame)
{
    for (std::size_t pc = 0; pc < profile_.size(); ++pc)
        profile_[pc] = keep * profile_[pc] + (1 - keep) * frame[pc];
    ++frames_;
    // Frame counts 3, 6, 9 … rename; every other frame returns false.
    if (frames_ % framesPerNaming != 0)
        return false;
    chords_ = rankChords(profile_, chordsShown);
    activeClasses_ = activePitchClasses(profile_, activeThreshold);
    return true;
}
