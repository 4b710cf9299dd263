#pragma once
// What a section's rhythm can be chosen from: a time signature, the fifteen Hindustani tāls,
// and the Carnatic tāḷams (Ādi, the five chāpu tāḷams and the 35 sūḷādi tāḷams in their
// jātis), each named by a value that is the rhythm's tala id, or "meter". Pure functions.

#include <optional>
#include <string>
#include <vector>

#include "rhythm/rhythm.h"

inline constexpr const char* kMeterChoice = "meter";

struct RhythmChoice {
    std::string value;    // "meter", "h:<tāl>", "c:<chāpu>" or "c:<tāḷam>:<jāti>"; empty for a heading
    std::string label;    // "Tīntāl (16)", "tisra Dhruva (11)"
    bool heading = false; // "Hindustani tāl", "Carnatic tāḷam": a group's name, not a choice
};

// Every choice in list order, with the two group headings.
const std::vector<RhythmChoice>& rhythmChoices();

// The value a rhythm is listed under: its tala id, or "meter".
std::string rhythmChoiceValue(const Rhythm& rhythm);

// The rhythm a choice builds: 4/4 for "meter"; a tāl with the tabla playing the ṭhekā; a
// chāpu or sūḷādi tāḷam (naḍai 4, kaḷai 1) with the mridangam playing the solkaṭṭu. Nothing for
// a value that names no choice.
std::optional<Rhythm> rhythmForChoice(const std::string& value);
