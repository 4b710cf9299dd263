/*
 * Places a pitch against the caller's Sa as a svara row, cents and register, and names a Sa's
 * kattai from its pitch class at A4 = 440 Hz.
 */
#include "tuner/svara.h"

#include "tuner/pitch.h"

#include <cmath>

SvaraPosition svaraPosition(double hz, double sa)
{
    const double semitones = 12 * std::log2(hz / sa);
    const int nearest = roundedInt(semitones);
    SvaraPosition position;
    position.index = pitchClass(nearest);
    position.cents = roundedInt((semitones - nearest) * 100);
    // nearest minus its pitch class is a multiple of 12, so the division is exact: 11.6 semitones
    // gives row 0, -40 cents, sthayi 1.
    position.sthayi = (nearest - position.index) / 12;
    return position;
}

std::string kattaiName(double hz)
{
    // Index = pitch class of Sa, 0 = C.
    static constexpr std::array<std::string_view, 12> kattai{"1",  "1½", "2",  "2½", "3",  "4",
                                                             "4½", "5",  "5½", "6",  "6½", "7"};
    return std::string(kattai[pitchClass(roundedInt(hzToMidi(hz, 440)))]) + " kattai";
}
