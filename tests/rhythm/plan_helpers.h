/*
 * makeSection and makeSong build records with fresh ids from newId: a section is named after its
 * rhythm, and a song is named "Test" with an optional count-in. take pulls events from a Planner
 * until it has the requested number or next() comes back empty. only keeps the events of one kind,
 * in order.
 */
#pragma once
// Small helpers shared by the planner tests: simple songs and draining a planner.

#include <functional>
#include <vector>

#include "rhythm/meter.h"
#include "rhythm/planner.h"
#include "rhythm/song.h"

inline Section makeSection(const Rhythm& rhythm, double bpm, int bars, std::optional<double> bpmEnd = std::nullopt)
{
    Section section;
    section.id = newId();
    section.name = rhythm.name;
    section.rhythm = rhythm;
    section.bpm = bpm;
    section.bpmEnd = bpmEnd;
    section.bars = bars;
    return section;
}

inline Song makeSong(std::vector<Section> sections, int countInBars = 0)
{
    Song song;
    song.id = newId();
    song.name = "Test";
    song.sections = std::move(sections);
    song.countInBars = countInBars;
    return song;
}

// Up to `limit` events, fewer when the song ends.
inline std::vector<PlayEvent> take(Planner& planner, std::size_t limit)
{
    std::vector<PlayEvent> events;
    // With limit 0 the loop never calls next, so the planner is left untouched.
    while (events.size() < limit) {
        auto event = planner.next();
        if (!event)
            break;
        events.push_back(*event);
    }
    return events;
}

inline std::vector<PlayEvent> only(const std::vector<PlayEvent>& events, EventKind kind)
{
    std::vector<PlayEvent> out;
    for (const PlayEvent& e : events)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}
