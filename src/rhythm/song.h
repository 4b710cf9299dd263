#pragma once
// The Song, Section, Automation and PlayEvent records, and the pure functions on
// songs: record ids, the default automation, the tempo ramp, the duration and the live song.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rhythm/rhythm.h"

struct Section {
    std::string id;
    std::string name;
    Rhythm rhythm;
    double bpm = 120;             // 10 to 600, units per minute, at the section's start
    std::optional<double> bpmEnd; // ramp target over the section's bars
    int bars = 0;                 // 0 to 999; 0 is open-ended
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

struct TempoTrainer {
    bool on = false;
    double stepBpm = 4;           // bpm added per step; negative falls
    int everyBars = 4;            // bars per step
    double maxBpm = 200;          // ceiling for rising steps
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

struct GapTrainer {
    bool on = false;
    int playBars = 3;
    int muteBars = 1;
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

struct RandomMute {
    bool on = false;
    double percent = 20;          // chance that a beat other than the bar's first is silent
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

struct Automation {
    TempoTrainer trainer;
    GapTrainer gap;
    RandomMute randomMute;
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

struct Song {
    std::string id;
    std::string name;
    std::vector<Section> sections; // played in order; empty plays nothing
    int countInBars = 0;           // 0 to 4
    bool loop = false;
    Automation automation;
    std::optional<std::string> notes;
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

enum class EventKind { Count, Beat, Sub, Bol, Poly };

// One sound to be made (or, when muted, one position that makes no sound).
struct PlayEvent {
    int section = 0; // -1 during the count-in
    int bar = 0;     // bar within the section, or count-in bar
    int songBar = 0; // -countInBars at the first count-in bar; never reset
    int beat = 0;
    double bpm = 0;  // tempo of this beat, after ramp and trainer
    double time = 0; // audio-clock seconds
    EventKind kind = EventKind::Beat;
    int accent = 0;
    std::int64_t sub = 0; // subdivision, -1, syllable number or poly click
    bool muted = false;
    std::optional<std::string> bol;
};

// 8 random base-36 characters (digits and lower-case letters).
std::string newId();

Automation defaultAutomation();

// Tempo at bar position b + f of the section (linear ramp towards bpmEnd).
double rampBpm(const Section& section, int b, double f = 0);

// Length in seconds, tempo taken at the middle of each bar; infinity if any section is open-ended.
double songDuration(const Song& song);

// The one-section, open-ended song of the Metronome and Tala screens.
Song liveSong(const Rhythm& rhythm, double bpm, const Automation& automation = defaultAutomation(),
              int countInBars = 0);
