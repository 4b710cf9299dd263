/*
 * Checks two helpers: foldToSaOctave, which moves a frequency by whole octaves into [220, 440) Hz
 * and sends zero, negative, NaN and infinite input to 220; and normaliseBol, which keeps only
 * ASCII letters, lower-cased.
 */
#include "audio/voices/bol.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FoldToSaOctave, MovesByWholeOctavesInto220To440)
{
    struct Case {
        double given;
        double folded;
    };
    // 440 folds down to 220, so the octave is half open; 1000 Hz halves twice to 250.
    for (const Case& c : {Case{261.63, 261.63}, Case{100, 400}, Case{1000, 250}, Case{440, 220}, Case{220, 220},
                          Case{110, 220}, Case{439.9, 439.9}}) {
        SCOPED_TRACE(c.given);
        EXPECT_DOUBLE_EQ(foldToSaOctave(c.given), c.folded);
    }
}

TEST(FoldToSaOctave, ANonsenseFrequencyGivesTheBottomOfTheOctave)
{
    for (const double given : {0.0, -261.63, double(NAN), double(INFINITY)})
        EXPECT_EQ(foldToSaOctave(given), 220.0) << given;
}

TEST(NormaliseBol, KeepsOnlyLowerCaseLettersAToZ)
{
    struct Case {
        const char* given;
        const char* plain;
    };
    // The accented letter is not in a to z and is dropped, so the result is "dh".
    for (const Case& c : {Case{"Dha", "dha"}, Case{"DHA", "dha"}, Case{"Ti.Ra", "tira"}, Case{"ki-ta 2", "kita"},
                          Case{"Dhā", "dh"}, Case{"-", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(normaliseBol(c.given), c.plain);
    }
}
