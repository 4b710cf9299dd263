/*
 * Checks how svaraPosition places a frequency against Sa: the nearest of twelve svaras, the cents
 * from it and the register (sthayi) above or below. Also checks the names and short letters in
 * svaraTable and the kattai names that kattaiName gives to the pitch class of Sa.
 */
#include "tuner/svara.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double sa = 261.63;

TEST(SvaraPosition, NearestSvaraCentsAndRegister)
{
    struct Case {
        double hz;
        int index;
        int cents;
        int sthayi;
    };
    // 250 Hz is about 79 cents below Sa, which is 1121 cents above the lower Sa, so it is Ni (11)
    // at +21 in register −1.
    const Case cases[] = {
        {261.63, 0, 0, 0},
        {130.815, 0, 0, -1},
        {196.0, 7, 0, -1},
        {250, 11, 21, -1},
        {523.26, 0, 0, 1},
        {293.66, 2, 0, 0},
        {1046.52, 0, 0, 2},
        {65.4075, 0, 0, -2},
        // 40 cents below the upper Sa is Sa of the upper register, not Ni at +60.
        {523.26 * std::exp2(-40.0 / 1200), 0, -40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const SvaraPosition position = svaraPosition(c.hz, sa);
        EXPECT_EQ(position.index, c.index);
        EXPECT_EQ(position.cents, c.cents);
        EXPECT_EQ(position.sthayi, c.sthayi);
    }
}

TEST(SvaraTable, NamesBothFormsAndTheirShortLetters)
{
    EXPECT_EQ(svaraTable[7].carnatic, "Pañcamam");
    EXPECT_EQ(svaraTable[7].hindustani, "Pa");
    EXPECT_EQ(svaraTable[11].carnatic, "Kākali Niṣādam (N3)");
    std::string letters;
    for (const Svara& svara : svaraTable)
        letters += svara.shortForm;
    // There are twelve letters in index order, one for each svara.
    EXPECT_EQ(letters, "SrRgGmMPdDnN");
}

TEST(KattaiName, PitchClassOfSaAgainstA440)
{
    EXPECT_EQ(kattaiName(261.63), "1 kattai");
    EXPECT_EQ(kattaiName(277.18), "1½ kattai");
    EXPECT_EQ(kattaiName(138.59), "1½ kattai");
    EXPECT_EQ(kattaiName(349.23), "4 kattai");
    EXPECT_EQ(kattaiName(369.99), "4½ kattai");
    // The octave does not count: 138.59 and 277.18 are both C♯ and both 1½ kattai.
    EXPECT_EQ(kattaiName(246.94), "7 kattai");
    // 20 cents sharp of B3 is still B: the nearest note decides.
    EXPECT_EQ(kattaiName(246.94 * 1.0116), "7 kattai");
}

} // namespace
