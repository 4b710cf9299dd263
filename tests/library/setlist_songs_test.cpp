/*
 * Checks how a setlist turns song ids into a running order with a duration, and how deleting a
 * song clears it from every setlist. The songs are one section of 4/4 at 120 bpm built by
 * fourSeconds, and zero bars gives a song with no end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "library/setlist_songs.h"
#include "rhythm/plan_helpers.h"

namespace {

// Two bars of 4/4 at 120: four seconds.
Song fourSeconds(const std::string& id, int bars = 2)
{
    // Two bars are eight beats of 0.5 s, four seconds.
    Song song = makeSong({makeSection(buildMeter(4, 4), 120, bars)}, 1);
    song.id = id;
    return song;
}

TEST(SetlistSongs, RunsTheSongsThatExistInOrderWithRepeatsAndTheirPlacesInTheList)
{
    const std::vector<Song> songs = {fourSeconds("a"), fourSeconds("b")};
    const Setlist setlist{.id = "s", .name = "Gig", .songIds = {"b", "gone", "a", "b"}};
    const std::vector<SetlistEntry> running = setlistSongs(setlist, songs);
    ASSERT_EQ(running.size(), 3u);
    // Each entry points into songs, so that vector must outlive the running order.
    EXPECT_EQ(running[0].song, &songs[1]);
    EXPECT_EQ(running[1].song, &songs[0]);
    EXPECT_EQ(running[1].entry, 2u); // after the missing song's id
    EXPECT_EQ(running[2].entry, 3u);
    // Three four-second songs make 12 s.
    EXPECT_DOUBLE_EQ(setlistDuration(running), 12); // count-ins left out
}

TEST(SetlistSongs, AnOpenEndedSongMakesTheWholeRunOpenEnded)
{
    const std::vector<Song> songs = {fourSeconds("a"), fourSeconds("loops", 0)};
    const Setlist setlist{.id = "s", .name = "Rehearsal", .songIds = {"a", "loops"}};
    EXPECT_TRUE(std::isinf(setlistDuration(setlistSongs(setlist, songs))));
    // An empty run lasts zero seconds.
    EXPECT_EQ(setlistDuration({}), 0);
}

TEST(SetlistSongs, ADeletedSongLeavesEverySetlistWithAllItsEntries)
{
    const std::vector<Setlist> setlists = {
        {.id = "one", .name = "Friday", .songIds = {"x", "y", "x"}, .autoAdvance = true},
        {.id = "two", .name = "Practice", .songIds = {"x"}},
        {.id = "three", .name = "Encores", .songIds = {"y"}},
    };
    // Both x entries go from the first setlist, and its other fields stay as they were.
    const std::vector<Setlist> left = withoutSong(setlists, "x");
    ASSERT_EQ(left.size(), 3u); // a setlist with no songs left stays
    EXPECT_EQ(left[0].songIds, std::vector<std::string>{"y"});
    EXPECT_TRUE(left[0].autoAdvance);
    EXPECT_TRUE(left[1].songIds.empty());
    EXPECT_EQ(left[2].songIds, std::vector<std::string>{"y"});
}

} // namespace
