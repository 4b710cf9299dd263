/*
 * Checks the song-editing functions on plain Song values, with no window. It covers what a new
 * song and a next section start with, and how moving a section, copying a section and copying a
 * whole song treat the ends of the list, ids and names. The demo song's five sections give the
 * expected orders.
 */
#include "app/songs/song_edits.h"

#include "library/demo.h"
#include "rhythm/meter.h"

#include <gtest/gtest.h>

namespace {

// Collects the section names in order, so a whole reordering compares in one expectation.
std::vector<std::string> sectionNames(const Song& song)
{
    std::vector<std::string> names;
    for (const Section& section : song.sections)
        names.push_back(section.name);
    return names;
}

} // namespace

// A new song, its verse, and a second new song must all have different ids; a song id is eight
// characters long.
TEST(SongEdits, ANewSongIsOneVerseOf4By4At100For8Bars)
{
    const Song song = newSong();
    EXPECT_EQ(song.id.size(), 8U);
    EXPECT_EQ(song.name, "New song");
    EXPECT_EQ(song.countInBars, 1);
    EXPECT_FALSE(song.loop);
    EXPECT_FALSE(song.notes);
    EXPECT_FALSE(song.automation.trainer.on);
    ASSERT_EQ(song.sections.size(), 1U);
    const Section& verse = song.sections[0];
    EXPECT_EQ(verse.name, "Verse");
    EXPECT_EQ(verse.rhythm.name, "4/4");
    EXPECT_EQ(verse.rhythm.beats.size(), 4U);
    EXPECT_EQ(verse.bpm, 100);
    EXPECT_EQ(verse.bars, 8);
    EXPECT_NE(verse.id, song.id);
    EXPECT_NE(newSong().id, song.id);
}

TEST(SongEdits, TheNextSectionGoesOnWithTheLastRhythmAtTheTempoWhereItEnded)
{
    struct Case {
        std::vector<Section> sections;
        int num;
        double bpm;
    };
    const Rhythm seven = buildMeter(7, 8);
    // With no sections, the next one is 4/4 at 100. After a 7/8 at 96 with no ramp, it keeps 7/8
    // at 96. After a ramp from 120 to 84, it starts at 84, the tempo where the ramp ended.
    for (const Case& c : {
             Case{{}, 4, 100},
             Case{{Section{.id = "a", .name = "A", .rhythm = seven, .bpm = 96, .bpmEnd = std::nullopt, .bars = 4}},
                  7,
                  96},
             Case{{Section{.id = "a", .name = "A", .rhythm = seven, .bpm = 120, .bpmEnd = 84, .bars = 4}}, 7, 84},
         }) {
        Song song;
        song.sections = c.sections;
        const Section next = nextSection(song);
        // The name counts the existing sections plus one, so an empty song gets Section 1.
        // Whatever came before, the next section has no ramp and lasts 8 bars.
        EXPECT_EQ(next.name, "Section " + std::to_string(c.sections.size() + 1));
        EXPECT_EQ(next.rhythm.num, c.num);
        EXPECT_EQ(next.bpm, c.bpm);
        EXPECT_FALSE(next.bpmEnd);
        EXPECT_EQ(next.bars, 8);
    }
}

TEST(SongEdits, SectionsMoveWithinTheSongAndCopiesFollowTheirOriginal)
{
    const Song demo = demoSongs()[0];
    // Index 0 can't move up, index 4 is the last of five and can't move down, and 9 is out of
    // range. Each returns the order unchanged, while moving 2 up puts Chorus above Verse.
    EXPECT_EQ(sectionNames(withSectionMoved(demo, 0, -1)), sectionNames(demo));
    EXPECT_EQ(sectionNames(withSectionMoved(demo, 4, +1)), sectionNames(demo));
    EXPECT_EQ(sectionNames(withSectionMoved(demo, 9, -1)), sectionNames(demo));
    EXPECT_EQ(sectionNames(withSectionMoved(demo, 2, -1)),
              (std::vector<std::string>{"Intro", "Chorus", "Verse", "Bridge (7/8)", "Outro (rit.)"}));

    // The copy goes right after index 4 with a "(copy)" suffix, its own id, and the ramp end of 84
    // kept. Copying index 5, past the end, adds nothing.
    const Song copied = withSectionCopied(demo, 4);
    ASSERT_EQ(copied.sections.size(), 6U);
    EXPECT_EQ(copied.sections[5].name, "Outro (rit.) (copy)");
    EXPECT_EQ(copied.sections[5].bpmEnd, 84);
    EXPECT_NE(copied.sections[5].id, copied.sections[4].id);
    EXPECT_EQ(withSectionCopied(demo, 5).sections.size(), 5U);

    // A song copy gets a new id and a suffixed name, but keeps its sections' ids and its notes.
    const Song copy = songCopy(demo);
    EXPECT_NE(copy.id, demo.id);
    EXPECT_EQ(copy.name, "Example: rock song map (copy)");
    EXPECT_EQ(copy.sections[0].id, demo.sections[0].id);
    EXPECT_EQ(copy.notes, demo.notes);
}
