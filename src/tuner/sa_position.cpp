/*
 * Converts a Sa frequency to its nearest note, octave and cents against A4 = 440 Hz, and back.
 */
#include "tuner/sa_position.h"

#include "tuner/pitch.h"

#include <algorithm>
#include <cmath>

SaPosition saPosition(double saHz)
{
    const double midi = hzToMidi(saHz);
    const int nearest = roundedInt(midi);
    // MIDI 60 gives octave floor(5) - 1 = 4, that is C4.
    return {pitchClass(nearest), static_cast<int>(std::floor(nearest / 12.0)) - 1,
            std::clamp(roundedInt((midi - nearest) * 100), -50, 50)};
}

double saHz(const SaPosition& position)
{
    return midiToHz((position.octave + 1) * 12 + position.pitchClass + position.cents / 100.0);
}
