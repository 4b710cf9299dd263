#pragma once
// Bringing records from outside (the stored state, song files) within the record invariants
// before they reach the planner or a screen: at least one beat, whole units and subdivisions
// within the planner's bounds, accents 0..3, tempi 10..600, bars 0..999, count-in 0..4,
// finite and positive ratios, only the names a field knows, and a bar of a size that can be
// shown and played. Anything code on the way to the planner wants to trust can be passed
// through here; a record already within the invariants comes back unchanged.

#include "library/settings.h"
#include "rhythm/rhythm.h"
#include "rhythm/song.h"

// The largest tala the builders make has 58 beats and about a thousand clicks and syllables
// (Dhruva in Saṅkīrṇa jāti, naḍai 9, two kaḷai, with solkattu); these bounds leave room for
// four times that. A longer bar is cut after the last beat that fits.
inline constexpr int kMaxBarBeats = 256;
inline constexpr int kMaxBarEvents = 4096; // subdivisions and syllables of one bar

Rhythm repairRhythm(Rhythm rhythm);
Section repairSection(Section section);
Automation repairAutomation(Automation automation);
Song repairSong(Song song);
Mix repairMix(Mix mix);
Settings repairSettings(Settings settings);
