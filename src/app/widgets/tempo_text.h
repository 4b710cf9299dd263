#pragma once
// The tempo words of the Metronome screen: the beat tempo behind the tempo term and the
// markings, what a marking sets, and the note symbol of a denominator.

#include <QString>

#include "rhythm/rhythm.h"

// `bpm` counts units; a bar clicked by groups has longer beats: bpm over the average units per
// beat, rounded to one decimal. Otherwise the bpm itself.
double beatTempo(const Rhythm& rhythm, double bpm);

// The bpm at which the beat tempo lands on `markingBpm`, rounded to a whole number.
double bpmForMarking(const Rhythm& rhythm, double bpm, double markingBpm);

// 𝅝 𝅗𝅥 ♩ ♪ 𝅘𝅥𝅯 𝅘𝅥𝅰 for 1, 2, 4, 8, 16, 32; ♩ for anything else.
QString noteSymbol(int den);

// At most one decimal, no trailing zero: 100, 102.9.
QString tempoText(double bpm);
