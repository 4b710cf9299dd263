/*
 * Tests ChordProfile, which blends each added chroma frame into a running profile and names chords
 * from it on every third frame. The add call returns true only on frames that name chords.
 * Meanwhile frames() counts the frames added, chords() keeps the last naming, and reset() clears
 * both.
 */
#include "tuner/chord_profile.h"

#include <gtest/gtest.h>

namespace {

enum : int { E = 4, Gs = 8, B = 11, A = 9 };

Chroma eMajor()
{
    Chroma chroma{};
    chroma[E] = 0.5;
    chroma[Gs] = 0.2;
    chroma[B] = 0.3;
    return chroma;
}

TEST(ChordProfile, BlendsEveryFrameAndNamesChordsEveryThird)
{
    ChordProfile chords;
    EXPECT_FALSE(chords.add(eMajor()));
    // One frame contributes 0.4 of its value, so 0.5 × 0.4 = 0.2, and each later frame first
    // scales the old profile by 0.6.
    EXPECT_NEAR(chords.profile()[E], 0.2, 1e-12);
    EXPECT_FALSE(chords.add(eMajor()));
    EXPECT_TRUE(chords.chords().empty());
    EXPECT_TRUE(chords.add(eMajor()));
    // 0.4 + 0.24 + 0.144 of each value: not renormalised.
    EXPECT_NEAR(chords.profile()[E], 0.5 * 0.784, 1e-12);
    EXPECT_EQ(chords.frames(), 3);
    ASSERT_EQ(chords.chords().size(), 4u);
    EXPECT_EQ(chords.chords()[0].name, "E");
    EXPECT_EQ(chords.activeClasses(), (std::vector<int>{E, Gs, B}));
}

TEST(ChordProfile, NewChordTakesOverGradually)
{
    ChordProfile chords;
    for (int i = 0; i < 6; ++i)
        chords.add(eMajor());
    Chroma a{};
    a[A] = 1;
    for (int i = 0; i < 2; ++i)
        chords.add(a);
    EXPECT_EQ(chords.chords()[0].name, "E"); // named at frame 6, kept until frame 9
    chords.add(a);
    // After three A frames, E has decayed to 0.6³ = 0.216 of its old level, about 0.10, while A
    // has reached 0.784.
    EXPECT_GT(chords.profile()[A], chords.profile()[E]);
    EXPECT_NE(chords.chords()[0].name, "E");
    chords.reset();
    EXPECT_EQ(chords.frames(), 0);
    EXPECT_TRUE(chords.chords().empty());
}

} // namespace
