/*
 * Checks that saPosition splits a frequency into the nearest equal-tempered note (pitch class 0 is
 * C), its octave and whole cents from that note, and that saHz turns such a position back into
 * hertz.
 */
#include "tuner/sa_position.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SaPosition, NamesTheNearestNoteAndTheCentsFromIt)
{
    struct Case {
        double hz;
        int pitchClass, octave, cents;
    };
    // 277.18 × 1.003 is about 5.2 cents sharp of C♯4, so 5 is expected; 440·2^(0.5/12) lies
    // exactly halfway between A4 and A♯4, and the tie is expected to go up, to A♯ at −50.
    for (const Case& c :
         {Case{261.63, 0, 4, 0}, Case{130.81, 0, 3, 0}, Case{146.83, 2, 3, 0}, Case{277.18 * 1.003, 1, 4, 5},
          Case{523.25, 0, 5, 0}, Case{8.1758, 0, -1, 0}, Case{440 * std::pow(2, 0.5 / 12), 10, 4, -50}}) {
        const SaPosition position = saPosition(c.hz);
        EXPECT_EQ(position.pitchClass, c.pitchClass) << c.hz;
        EXPECT_EQ(position.octave, c.octave) << c.hz;
        EXPECT_EQ(position.cents, c.cents) << c.hz;
    }
}

TEST(SaPosition, AChangedOctaveKeepsNoteAndCents)
{
    SaPosition c4 = saPosition(261.63);
    c4.octave = 3;
    EXPECT_NEAR(saHz(c4), 130.81, 0.01);
    EXPECT_NEAR(saHz({9, 4, 0}), 440, 1e-9);
    // 0.12/12 of a semitone is 12 cents, so {9, 4, 12} is A4 raised by 12 cents.
    EXPECT_NEAR(saHz({9, 4, 12}), 440 * std::pow(2, 0.12 / 12), 1e-9);
}
