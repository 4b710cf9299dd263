#pragma once
// Whether to believe the detector when it reads a note an octave below a clear shorter
// period (see PitchEstimate::shorterClarity). A low note whose second harmonic is far
// stronger than its fundamental is really that octave lower, and stays so while it sounds. A
// plucked bass or guitar string, though, often starts with a component at half its frequency
// that dies away over a few ticks; while it lasts the window is as periodic an octave down.
// The weight of the octave below in the window tells the two apart over time: a true
// fundamental keeps its weight against its harmonics from one tick to the next, the pluck's
// component loses it. Interface thread.

#include "tuner/pitch_detector.h"

#include <optional>

class OctaveGuard {
public:
    // The estimate as detected; or none when it reads an octave below that was not heard
    // on the tick before (whether it lasts is not yet known) or that is fading.
    std::optional<PitchEstimate> judge(const PitchEstimate& estimate);
    // Forgets the ticks heard so far.
    void reset() { lastWeight_ = 0; }

private:
    // The weight of the octave below on the last tick, when it read one; 0 otherwise.
    double lastWeight_ = 0;
    double lastHz_ = 0;
};
