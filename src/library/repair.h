#pragma once
// Bringing records from outside (the stored state, song files) within the record invariants
// before they reach the planner or a screen: at least one beat, whole units and subdivisions
// within the planner's bounds, accents 0..3, tempi 10..600, bars 0..999, count-in 0..4,
// finite and positive ratios, and only the names a field knows. Anything code on the way to
// the planner wants to trust can be passed through here; a record already within the
// invariants comes back unchanged.

#include "library/settings.h"
#include "rhythm/rhythm.h"
#include "rhythm/song.h"

Rhythm repairRhythm(Rhythm rhythm);
Section repairSection(Section section);
Automation repairAutomation(Automation automation);
Song repairSong(Song song);
Mix repairMix(Mix mix);
Settings repairSettings(Settings settings);
