#pragma once
// Sa as a musician picks it: a note, an octave and a fine tuning in cents, always against
// A4 = 440 Hz whatever concert A the tuner uses. Pure functions; any thread.

struct SaPosition {
    int pitchClass = 0; // 0 = C
    int octave = 4;
    int cents = 0; // -50..+50
};

// The nearest note (halves upward) and the cents from it.
SaPosition saPosition(double saHz);

double saHz(const SaPosition& position);
