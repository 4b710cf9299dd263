/*
 * Tests the beat-level subdivision helpers: subPosition places a subdivision inside a beat with
 * optional swing, and subAccent picks each subdivision's accent. It also checks the subdivisions()
 * table, where findSubdivision looks up a row and applySubdivision applies it to a copy of a
 * Rhythm.
 */
#include <gtest/gtest.h>

#include "rhythm/meter.h"
#include "rhythm/rhythm.h"
#include "rhythm/subdivision.h"

namespace {

// Swing moves only odd indices of an even count, to (i + s) / n: n = 4, i = 3, s = 0.2 gives 3.2 /
// 4 = 0.8, while n = 5 or i = 2 keep i / n.
TEST(SubPosition, SwingDelaysOnlyOddSubdivisionsOfEvenCounts)
{
    struct Case {
        int n, i;
        double s, expected;
    };
    const std::vector<Case> cases = {
        {2, 1, 0.33, 0.665}, {3, 1, 0.33, 1.0 / 3}, {4, 3, 0.2, 0.8}, {4, 2, 0.2, 0.5},
        {4, 1, 0.0, 0.25},   {2, 0, 0.33, 0.0},     {5, 3, 0.5, 0.6}, {6, 5, 0.6, 5.6 / 6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(subPosition(c.n, c.i, c.s), c.expected, 1e-12) << c.n << " " << c.i << " " << c.s;
}

TEST(SubAccent, MissingListOrEntryIsSoftAndZeroIsTheBeat)
{
    Beat beat;
    beat.accent = 3;
    beat.subs = 4;
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(subAccent(beat, i), 1);
    EXPECT_EQ(subAccent(beat, 0), 3);
    // Index 0 reports the beat's own accent; other indices read subAccents when it has that entry
    // and fall back to 1.
    beat.subAccents = std::vector<int>{0, 2}; // entry 0 is never consulted
    EXPECT_EQ(subAccent(beat, 0), 3);
    EXPECT_EQ(subAccent(beat, 1), 2);
    EXPECT_EQ(subAccent(beat, 2), 1);
}

TEST(Subdivisions, TableHasTheSixteenRowsInPickerOrder)
{
    const auto& rows = subdivisions();
    ASSERT_EQ(rows.size(), 16u);
    const std::vector<std::string> ids = {"q",   "8", "8s",    "3", "3s", "16", "gal",   "rgal",
                                          "dot", "e", "off16", "5", "6",  "7",  "8th32", "9"};
    // Each row's pattern length must equal its subdivision count, only 8s swings, and an unknown
    // id gives nullptr.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, ids[i]);
        EXPECT_EQ(static_cast<int>(rows[i].pattern.size()), rows[i].subs) << rows[i].id;
        EXPECT_EQ(rows[i].swing, rows[i].id == "8s" ? 0.33 : 0.0);
    }
    EXPECT_EQ(findSubdivision("dot")->name, "Dotted 8th + 16th");
    EXPECT_EQ(findSubdivision("nope"), nullptr);
}

TEST(Subdivisions, OffBeatSixteenthsKeepTheBeatsOwnAccent)
{
    Rhythm r = buildMeter(4, 4);
    const Rhythm applied = applySubdivision(r, *findSubdivision("off16"));
    EXPECT_EQ(applied.beats[0].subs, 4);
    // buildMeter gives beat 0 accent 3 and later beats 2; off16 keeps that accent on subdivision 0
    // and sets the other three to 1.
    EXPECT_EQ(applied.beats[0].subAccents, (std::vector<int>{3, 1, 1, 1}));
    EXPECT_EQ(applied.beats[1].subAccents, (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(r.beats[0].subs, 1); // the original is untouched
}

TEST(Subdivisions, GroupBeatsStayButSwingFollowsTheRow)
{
    Rhythm r = buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group");
    r.swing = 0.4;
    // Grouped 7/8 keeps each beat's subs and subAccents, but the swing is taken from the row: 0.4
    // becomes 0.33 with 8s and 0 with 8.
    const Rhythm swung = applySubdivision(r, *findSubdivision("8s"));
    EXPECT_EQ(swung.swing, 0.33);
    const Rhythm eighths = applySubdivision(swung, *findSubdivision("8"));
    EXPECT_EQ(eighths.swing, 0);
    for (std::size_t i = 0; i < r.beats.size(); ++i) {
        EXPECT_EQ(eighths.beats[i].subs, r.beats[i].subs);
        EXPECT_EQ(eighths.beats[i].subAccents, r.beats[i].subAccents);
    }
    EXPECT_EQ(eighths.name, r.name);
}

} // namespace
