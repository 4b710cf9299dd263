/*
 * Tests the song-level helpers: new ids, the default automation settings, the ramp tempo and total
 * duration of sections, the liveSong wrapper, and the seeded random generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "plan_helpers.h"
#include "rhythm/seeded_random.h"

namespace {

TEST(Song, NewIdsAreEightBase36Characters)
{
    std::set<std::string> seen;
    // Two hundred draws must each be eight characters from 0-9 and a-z, and all of them must
    // differ.
    for (int i = 0; i < 200; ++i) {
        const std::string id = newId();
        ASSERT_EQ(id.size(), 8u);
        for (char c : id)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Song, DefaultAutomationIsAllOffWithThePanelDefaults)
{
    const Automation a = defaultAutomation();
    EXPECT_FALSE(a.trainer.on);
    EXPECT_EQ(a.trainer.stepBpm, 4);
    EXPECT_EQ(a.trainer.everyBars, 4);
    EXPECT_EQ(a.trainer.maxBpm, 200);
    EXPECT_FALSE(a.gap.on);
    EXPECT_EQ(a.gap.playBars, 3);
    EXPECT_EQ(a.gap.muteBars, 1);
    EXPECT_FALSE(a.randomMute.on);
    EXPECT_EQ(a.randomMute.percent, 20);
}

TEST(Song, RampBpm)
{
    const Rhythm r = buildMeter(3, 4);
    struct Case {
        Section section;
        int b;
        double f, expected;
    };
    // rampBpm(section, bar, fraction) moves linearly over the section's bars: 90 to 60 over 2 bars
    // at bar 1 + 2/3 gives 90 - 30 × (5/3) / 2 = 65. Past the end it holds 60, and a single bar,
    // an open-ended section or no bpmEnd keep the start tempo.
    const std::vector<Case> cases = {
        {makeSection(r, 90, 2, 60.0), 0, 0, 90},       {makeSection(r, 90, 2, 60.0), 0, 1.0 / 3, 85},
        {makeSection(r, 90, 2, 60.0), 1, 2.0 / 3, 65}, {makeSection(r, 90, 2, 60.0), 2, 0, 60},
        {makeSection(r, 90, 2, 60.0), 5, 0, 60},   // never past bpmEnd
        {makeSection(r, 90, 1, 60.0), 0, 0.5, 90}, // one bar: no ramp
        {makeSection(r, 90, 0, 60.0), 7, 0.5, 90}, // open-ended: no ramp
        {makeSection(r, 90, 8), 3, 0.5, 90},       // no bpmEnd
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rampBpm(c.section, c.b, c.f), c.expected);
}

TEST(Song, DurationTakesTheTempoAtTheMiddleOfEachBar)
{
    const Rhythm r = buildMeter(4, 4);
    // Four 4/4 bars at 120 last 4 × 0.5 = 2 s each, 8 s in all.
    EXPECT_DOUBLE_EQ(songDuration(makeSong({makeSection(r, 120, 4)})), 8);
    // 120 -> 60 over 2 bars: tempi 105 and 75 at the bar middles.
    EXPECT_DOUBLE_EQ(songDuration(makeSong({makeSection(r, 120, 2, 60.0)})), 240.0 / 105 + 240.0 / 75);
    EXPECT_EQ(songDuration(makeSong({})), 0);
    // An open-ended section makes the whole song infinite, while no sections give 0.
    const double open = songDuration(makeSong({makeSection(r, 120, 4), makeSection(r, 120, 0)}));
    EXPECT_TRUE(std::isinf(open) && open > 0);
}

TEST(Song, LiveSongWrapsOneRhythmOpenEnded)
{
    Automation automation;
    automation.gap.on = true;
    // The arguments after the tempo are automation and count-in bars; the second call shows the
    // defaults of gap off and no count-in.
    const Song live = liveSong(buildMeter(7, 8), 132, automation, 2);
    EXPECT_EQ(live.id, "live");
    EXPECT_EQ(live.name, "Metronome");
    ASSERT_EQ(live.sections.size(), 1u);
    EXPECT_EQ(live.sections[0].id, "s");
    EXPECT_EQ(live.sections[0].name, "7/8");
    EXPECT_EQ(live.sections[0].bpm, 132);
    EXPECT_EQ(live.sections[0].bars, 0);
    EXPECT_FALSE(live.sections[0].bpmEnd);
    EXPECT_EQ(live.countInBars, 2);
    EXPECT_FALSE(live.loop);
    EXPECT_TRUE(live.automation.gap.on);
    const Song tala = liveSong(buildMeter(4, 4), 80);
    EXPECT_EQ(tala.countInBars, 0);
    EXPECT_FALSE(tala.automation.gap.on);
}

TEST(SeededRandom, XorshiftFromTheSeed)
{
    // Each call advances a 32-bit xorshift state and returns it divided by 2^32, so results lie
    // strictly between 0 and 1.
    SeededRandom one = seededRandom(1);
    const double first = one();
    EXPECT_EQ(one.state(), 270369u);
    EXPECT_DOUBLE_EQ(first, 270369 / 4294967296.0);
    // 0 and any multiple of 2^32 become 1; other seeds are reduced to 32 bits.
    SeededRandom zero = seededRandom(0), wrapped = seededRandom(4294967296LL), big = seededRandom(4294967297LL + 6);
    SeededRandom seven = seededRandom(7);
    EXPECT_DOUBLE_EQ(zero(), first);
    EXPECT_DOUBLE_EQ(wrapped(), first);
    SeededRandom a = seededRandom(42), b = seededRandom(42);
    for (int i = 0; i < 10000; ++i) {
        const double x = a();
        EXPECT_EQ(x, b());
        ASSERT_GT(x, 0);
        ASSERT_LT(x, 1);
    }
    // 4294967297 + 6 is 2^32 + 7, which reduces to 7, so it matches seed 7.
    EXPECT_EQ(big(), seven());
}

} // namespace
