/*
 * Pure helpers on song records: random record ids, the linear tempo ramp inside a section, a
 * song's length in seconds, and the single open-ended section that wraps a rhythm for live play.
 * songDuration times each section's bars through barUnits and rampBpm.
 */
#include "rhythm/song.h"

#include <algorithm>
#include <limits>
#include <random>

std::string newId()
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Each thread seeds its own engine once from the device source.
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 35);
    std::string id(8, '0');
    for (char& c : id)
        c = kDigits[pick(engine)];
    return id;
}

Automation defaultAutomation()
{
    return Automation{};
}

double rampBpm(const Section& section, int b, double f)
{
    // With no target, or at most one bar, the start tempo holds throughout.
    if (!section.bpmEnd || section.bars <= 1)
        return section.bpm;
    // Progress is capped at 1: bars = 4, b = 2, f = 0.5 gives 0.625, so a ramp from 100 to 140 bpm
    // yields 125.
    const double progress = std::min(1.0, (b + f) / section.bars);
    return section.bpm + (*section.bpmEnd - section.bpm) * progress;
}

double songDuration(const Song& song)
{
    double total = 0;
    for (const Section& section : song.sections) {
        // One open-ended section makes the whole song endless.
        if (section.bars <= 0)
            return std::numeric_limits<double>::infinity();
        const double units = barUnits(section.rhythm);
        if (!section.bpmEnd || section.bars <= 1) {
            total += section.bars * units * 60 / section.bpm;
            continue;
        }
        // A ramped bar is timed at its midpoint tempo: 4 bars ramping 100 to 140 use 105, 115, 125
        // and 135.
        for (int b = 0; b < section.bars; ++b)
            total += units * 60 / rampBpm(section, b, 0.5);
    }
    return total;
}

Song liveSong(const Rhythm& rhythm, double bpm, const Automation& automation, int countInBars)
{
    Song song;
    song.id = "live";
    song.name = "Metronome";
    Section section;
    section.id = "s";
    section.name = rhythm.name;
    section.rhythm = rhythm;
    section.bpm = bpm;
    // Zero bars makes the section open-ended, so playback never moves past it.
    section.bars = 0;
    song.sections.push_back(std::move(section));
    song.countInBars = countInBars;
    song.loop = false;
    song.automation = automation;
    return song;
}
