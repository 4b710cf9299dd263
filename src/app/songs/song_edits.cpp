/*
 * Pure helpers that return a new song or section value, taking fresh ids from newId and touching
 * nothing but their arguments. The edits that take an index receive the song by value, change the
 * copy and return it. When the index falls outside the sections, they return the song as it was.
 */
#include "app/songs/song_edits.h"

#include "rhythm/meter.h"

#include <utility>

namespace {

constexpr const char* kCopySuffix = " (copy)";
constexpr double kNewTempo = 100;
constexpr int kNewBars = 8;

bool holds(const Song& song, int index)
{
    return index >= 0 && index < static_cast<int>(song.sections.size());
}

} // namespace

Song newSong()
{
    Song song;
    song.id = newId();
    song.name = "New song";
    song.countInBars = 1;
    song.loop = false;
    song.automation = defaultAutomation();
    song.sections.push_back(Section{.id = newId(),
                                    .name = "Verse",
                                    .rhythm = buildMeter(4, 4),
                                    .bpm = kNewTempo,
                                    .bpmEnd = std::nullopt,
                                    .bars = kNewBars});
    return song;
}

Section nextSection(const Song& song)
{
    Section section{.id = newId(),
                    .name = "Section " + std::to_string(song.sections.size() + 1),
                    .rhythm = buildMeter(4, 4),
                    .bpm = kNewTempo,
                    .bpmEnd = std::nullopt,
                    .bars = kNewBars};
    // When sections exist, the new one continues the last: it copies the rhythm and takes bpmEnd
    // when the last section ramps, else its bpm. For example, a last section going 120→84 gives a
    // new section at 84.
    if (!song.sections.empty()) {
        const Section& last = song.sections.back();
        section.rhythm = last.rhythm;
        section.bpm = last.bpmEnd.value_or(last.bpm);
    }
    return section;
}

Song withSectionMoved(Song song, int index, int step)
{
    // Both positions must hold, so moving the first section by −1 or the last by +1 returns the
    // song unchanged.
    if (holds(song, index) && holds(song, index + step))
        std::swap(song.sections[index], song.sections[index + step]);
    return song;
}

Song withSectionCopied(Song song, int index)
{
    if (!holds(song, index))
        return song;
    Section copy = song.sections[index];
    copy.id = newId();
    copy.name += kCopySuffix;
    song.sections.insert(song.sections.begin() + index + 1, std::move(copy));
    return song;
}

Song songCopy(const Song& song)
{
    Song copy = song;
    copy.id = newId();
    copy.name += kCopySuffix;
    return copy;
}
