#include <gtest/gtest.h>

#include "library/demo.h"
#include "rhythm/plan_helpers.h"

namespace {

// The program's own demonstration song, as a first start brings it.
Song demoSong()
{
    return demoSongs().front();
}

TEST(DemoSong, LastsJustUnderFiftySixSeconds)
{
    const double duration = songDuration(demoSong());
    EXPECT_LT(duration, 56);
    EXPECT_GT(duration, 55.9); // shows as 0:56
}

TEST(DemoSong, PlaysEverySectionOnceAfterTheCountInAndStops)
{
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
    EXPECT_DOUBLE_EQ(beats.front().time, 12.0); // after one 4/4 count-in bar at 120
    EXPECT_EQ(beats.back().section, 4);
    EXPECT_EQ(beats.back().songBar, 27);
    // The bridge's group beats click each unit as a subdivision: 2 + 2 + 3 a bar.
    std::size_t bridgeClicks = 0;
    for (const PlayEvent& e : events)
        if (e.section == 3 && (e.kind == EventKind::Beat || e.kind == EventKind::Sub))
            ++bridgeClicks;
    EXPECT_EQ(bridgeClicks, 4u * 7);
    // The planner ramps by beat rather than by bar middle, so its end lies close to the duration.
    EXPECT_NEAR(planner.time() - 12.0, songDuration(demoSong()), 0.2);
}

} // namespace
