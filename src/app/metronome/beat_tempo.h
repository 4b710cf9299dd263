#pragma once
// The beat tempo behind the tempo term and the markings, and what a marking sets.

#include "rhythm/rhythm.h"

// `bpm` counts units; a bar clicked by groups has longer beats: bpm over the average units per
// beat, rounded to one decimal. Otherwise the bpm itself.
double beatTempo(const Rhythm& rhythm, double bpm);

// The bpm at which the beat tempo lands on `markingBpm`, rounded to a whole number.
double bpmForMarking(const Rhythm& rhythm, double bpm, double markingBpm);
