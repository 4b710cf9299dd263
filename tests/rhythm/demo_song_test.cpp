#include <gtest/gtest.h>

#include "plan_helpers.h"

namespace {

// The demonstration song, built here from its table.
Song demoSong() {
    const Rhythm fourFour = buildMeter(4, 4);
    Song song;
    song.id = "demo-rock";
    song.name = "Example: rock song map";
    song.countInBars = 1;
    song.loop = false;
    song.automation = defaultAutomation();
    song.notes = "Intro, verse, chorus, a 7/8 bridge and a ritardando ending. Edit or delete it.";
    auto add = [&](const std::string& name, const Rhythm& rhythm, double bpm, std::optional<double> bpmEnd, int bars) {
        Section section = makeSection(rhythm, bpm, bars, bpmEnd);
        section.name = name;
        song.sections.push_back(section);
    };
    add("Intro", fourFour, 120, std::nullopt, 4);
    add("Verse", fourFour, 120, std::nullopt, 8);
    add("Chorus", fourFour, 124, std::nullopt, 8);
    add("Bridge (7/8)", buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group"), 240, std::nullopt, 4);
    add("Outro (rit.)", fourFour, 120, 84.0, 4);
    return song;
}

TEST(DemoSong, LastsJustUnderFiftySixSeconds) {
    const double duration = songDuration(demoSong());
    EXPECT_LT(duration, 56);
    EXPECT_GT(duration, 55.9);   // shows as 0:56
}

TEST(DemoSong, PlaysEverySectionOnceAfterTheCountInAndStops) {
    Planner planner(demoSong(), 10.0);
    const std::vector<PlayEvent> events = take(planner, 100000);
    EXPECT_TRUE(planner.done());
    EXPECT_FALSE(planner.next());
    EXPECT_FALSE(planner.peek());

    EXPECT_EQ(only(events, EventKind::Count).size(), 4u);
    const std::vector<PlayEvent> beats = only(events, EventKind::Beat);
    // 4 + 8 + 8 bars of 4 beats, 4 bars of 3 group beats, 4 bars of 4.
    ASSERT_EQ(beats.size(), 16u + 32 + 32 + 12 + 16);
    EXPECT_EQ(beats.front().section, 0);
    EXPECT_DOUBLE_EQ(beats.front().time, 12.0);   // after one 4/4 count-in bar at 120
    EXPECT_EQ(beats.back().section, 4);
    EXPECT_EQ(beats.back().songBar, 27);
    // The bridge's group beats click each unit as a subdivision: 2 + 2 + 3 a bar.
    std::size_t bridgeClicks = 0;
    for (const PlayEvent& e : events)
        if (e.section == 3 && (e.kind == EventKind::Beat || e.kind == EventKind::Sub)) ++bridgeClicks;
    EXPECT_EQ(bridgeClicks, 4u * 7);
    // The planner ramps by beat rather than by bar middle, so its end lies close to the duration.
    EXPECT_NEAR(planner.time() - 12.0, songDuration(demoSong()), 0.2);
}

}  // namespace
