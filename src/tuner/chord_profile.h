#pragma once
// The chord display's memory: the chroma frames of the input blended into one profile, and
// the chords and notes named from it every third frame so that the display stays readable.
// Pure; interface thread.

#include "tuner/chords.h"
#include "tuner/chroma.h"

#include <vector>

class ChordProfile {
public:
    // Blends a frame in (0.6 × old + 0.4 × new, not renormalised). Returns true when the
    // chords and active notes were named anew, on every third frame.
    bool add(const Chroma& frame);
    void reset() { *this = ChordProfile(); }

    const Chroma& profile() const { return profile_; }
    int frames() const { return frames_; }
    // Best first, at most four.
    const std::vector<ChordCandidate>& chords() const { return chords_; }
    const std::vector<int>& activeClasses() const { return activeClasses_; }

private:
    Chroma profile_{};
    int frames_ = 0;
    std::vector<ChordCandidate> chords_;
    std::vector<int> activeClasses_;
};
