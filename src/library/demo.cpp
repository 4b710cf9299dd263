/*
 * Builds the first-start content: a five-section song whose sections get fresh ids from newId, and
 * a setlist that names that song by its fixed id.
 */
#include "library/demo.h"

#include <optional>

#include "rhythm/meter.h"

namespace {

// Each call draws a new id, so two songs built here never share section ids.
Section section(std::string name, Rhythm rhythm, double bpm, int bars, std::optional<double> bpmEnd = std::nullopt)
{
    return Section{newId(), std::move(name), std::move(rhythm), bpm, bpmEnd, bars};
}

} // namespace

std::vector<Song> demoSongs()
{
    const Rhythm fourFour = buildMeter(4, 4);
    // The bridge counts eighths at 240: the quarter notes keep the verse's speed.
    const Rhythm bridge = buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group");
    Song song;
    song.id = "demo-rock";
    song.name = "Example: rock song map";
    // Only the outro passes a bpmEnd (84); the other sections leave it empty.
    song.sections = {section("Intro", fourFour, 120, 4), section("Verse", fourFour, 120, 8),
                     section("Chorus", fourFour, 124, 8), section("Bridge (7/8)", bridge, 240, 4),
                     section("Outro (rit.)", fourFour, 120, 4, 84)};
    song.countInBars = 1;
    song.loop = false;
    song.automation = defaultAutomation();
    song.notes = "Intro, verse, chorus, a 7/8 bridge and a ritardando ending. Edit or delete it.";
    return {song};
}

std::vector<Setlist> demoSetlists()
{
    // The setlist refers to the song by "demo-rock", so that text must match song.id above.
    return {Setlist{"demo-set", "Example setlist", {"demo-rock"}, false}};
}
