/*
 * Checks the tunings() table: its order, the strings of each absolute tuning given as MIDI note
 * numbers, and the chromatic entry with no notes. It also checks targetFrequencies, where relative
 * (Indian) tunings follow Sa in equal-tempered steps and absolute tunings follow A4. Finally it
 * checks nearestTarget, which picks the string with the smallest cents deviation, takes the
 * earlier one on a tie and returns nothing for an empty list.
 */
#include "tuner/tunings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr double sa = 261.63;

// An unknown id throws, so a misspelled id fails the test instead of picking some other row.
const Tuning& tuning(const std::string& id)
{
    for (const Tuning& row : tunings()) {
        if (row.id == id)
            return row;
    }
    throw std::out_of_range(id);
}

TEST(Tunings, ListOrderWithChromaticFirst)
{
    std::vector<std::string> ids;
    for (const Tuning& row : tunings())
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"chromatic", "violin",       "viola",      "cello",      "dbass",
                                             "flute-c",   "gtr-std",      "gtr-dropd",  "gtr-dadgad", "gtr-openg",
                                             "gtr-opend", "gtr-halfdown", "gtr-7",      "bass4",      "bass5",
                                             "mandolin",  "banjo",        "uke",        "uke-bari",   "carnatic-violin",
                                             "veena",     "tanpura-pa",   "tanpura-ma", "tanpura-ni", "mridangam",
                                             "tabla",     "ghatam"}));
    const Tuning& chromatic = tunings().front();
    EXPECT_EQ(chromatic.name, "Any note");
    // The chromatic row has neither string notes nor a relative flag, so it yields no targets.
    EXPECT_FALSE(chromatic.notes);
    EXPECT_FALSE(chromatic.relative);
    EXPECT_EQ(chromatic.hint, "Shows the nearest note to whatever you play");
}

TEST(Tunings, NoteTextsGiveTheStringsMidiNumbers)
{
    // Rows are listed in string order, not by pitch, so banjo (67 first) and uke (67 before 60)
    // begin higher than the strings that follow.
    const std::map<std::string, std::vector<int>> expected{
        {"violin", {55, 62, 69, 76}},
        {"viola", {48, 55, 62, 69}},
        {"cello", {36, 43, 50, 57}},
        {"dbass", {28, 33, 38, 43}},
        {"flute-c", {60, 62, 64, 65, 67, 69, 71, 72}},
        {"gtr-std", {40, 45, 50, 55, 59, 64}},
        {"gtr-dropd", {38, 45, 50, 55, 59, 64}},
        {"gtr-dadgad", {38, 45, 50, 55, 57, 62}},
        {"gtr-openg", {38, 43, 50, 55, 59, 62}},
        {"gtr-opend", {38, 45, 50, 54, 57, 62}},
        {"gtr-halfdown", {39, 44, 49, 54, 58, 63}},
        {"gtr-7", {35, 40, 45, 50, 55, 59, 64}},
        {"bass4", {28, 33, 38, 43}},
        {"bass5", {23, 28, 33, 38, 43}},
        {"mandolin", {55, 62, 69, 76}},
        {"banjo", {67, 50, 55, 59, 62}},
        {"uke", {67, 60, 64, 69}},
        {"uke-bari", {50, 55, 59, 64}},
    };
    for (const Tuning& row : tunings()) {
        SCOPED_TRACE(row.id);
        const auto absolute = expected.find(row.id);
        // Every row missing from the map, such as chromatic and the Indian tunings, must have no
        // absolute notes.
        if (absolute == expected.end()) {
            EXPECT_FALSE(row.notes);
            continue;
        }
        EXPECT_EQ(row.notes, absolute->second);
        EXPECT_FALSE(row.relative);
        EXPECT_FALSE(row.hint);
    }
}

void expectTargets(const std::vector<double>& targets, const std::vector<double>& expected)
{
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(targets[i], expected[i], 0.005) << "string " << i;
}

TEST(TargetFrequencies, IndianTuningsFollowSaAndIgnoreA4)
{
    // Both A4 values must give identical targets, which shows that relative tunings read Sa only.
    for (double a4 : {440.0, 415.0}) {
        SCOPED_TRACE(a4);
        // 196.00 is Sa·2^(−5/12) and 392.00 is Sa·2^(7/12): Pa below and Pa above Sa in equal
        // temperament.
        expectTargets(targetFrequencies(tuning("carnatic-violin"), sa, a4), {196.00, 261.63, 392.00, 523.26});
        expectTargets(targetFrequencies(tuning("veena"), sa, a4), {261.63, 196.00, 130.81, 98.00});
        expectTargets(targetFrequencies(tuning("tanpura-ma"), sa, a4), {174.62, 261.63, 261.63, 130.81});
        expectTargets(targetFrequencies(tuning("tabla"), 277.18, a4), {277.18});
    }
}

TEST(TargetFrequencies, AbsoluteTuningsFollowA4AndIgnoreSa)
{
    expectTargets(targetFrequencies(tuning("violin"), sa), {196.00, 293.66, 440.00, 659.26});
    // With A4 at 442, G3 is 442·2^(−14/12) ≈ 196.89; Sa = 300 changes nothing.
    expectTargets(targetFrequencies(tuning("violin"), 300, 442), {196.89, 295.00, 442.00, 662.25});
    expectTargets(targetFrequencies(tuning("uke"), sa), {392.00, 261.63, 329.63, 440.00});
    EXPECT_TRUE(targetFrequencies(tuning("chromatic"), sa).empty());
}

TEST(NearestTarget, SmallestDeviationEarlierOnATie)
{
    const std::vector<double> guitar = targetFrequencies(tuning("gtr-std"), sa);
    // 1200·log2(112/110) ≈ 31.19 cents above A2.
    const auto a = nearestTarget(112, guitar); // between E2 (82.4) and A2 (110)
    ASSERT_TRUE(a);
    EXPECT_EQ(a->index, 1);
    EXPECT_NEAR(a->cents, 31.19, 0.01);

    // Far below every string it still names the nearest one, hundreds of cents away.
    const auto low = nearestTarget(30, guitar);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->index, 0);
    // 1200·log2(30/82.41) ≈ −1749 cents, so there is no cut-off for being far away.
    EXPECT_NEAR(low->cents, -1749.36, 0.01);

    // 400 Hz lies an octave from both targets.
    const std::vector<double> octaves{200, 800};
    // 400 Hz is exactly 1200 cents from both, and the tie keeps index 0; at 401 Hz, 800 is
    // slightly closer.
    EXPECT_EQ(nearestTarget(400, octaves)->index, 0);
    EXPECT_EQ(nearestTarget(401, octaves)->index, 1);

    EXPECT_FALSE(nearestTarget(440, {}));
}

TEST(NearestTarget, TanpuraNamesTheSecondOfItsTwoEqualSaStrings)
{
    const std::vector<double> tanpura = targetFrequencies(tuning("tanpura-pa"), sa);
    // Frequencies on either side of Sa all land on index 1.
    for (double hz : {261.63, 255.0, 270.0}) {
        SCOPED_TRACE(hz);
        const auto string = nearestTarget(hz, tanpura);
        ASSERT_TRUE(string);
        EXPECT_EQ(string->index, 1);
    }
}

} // namespace
