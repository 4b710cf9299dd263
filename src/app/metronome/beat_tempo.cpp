/*
 * Turns a bpm counted in units into the tempo of the grouped beat, and back again for tempo
 * markings.
 */
#include "app/metronome/beat_tempo.h"

#include "rhythm/meter.h"
#include "rhythm/round.h"

double beatTempo(const Rhythm& rhythm, double bpm)
{
    if (clickMode(rhythm) != "group" || rhythm.beats.empty())
        return bpm;
    const double unitsPerBeat = static_cast<double>(barUnits(rhythm)) / static_cast<double>(rhythm.beats.size());
    return roundHalfUp(bpm / unitsPerBeat, 1);
}

double bpmForMarking(const Rhythm& rhythm, double bpm, double markingBpm)
{
    const double beat = beatTempo(rhythm, bpm);
    // Example: a bar of 7 units in three beats at 210 bpm gives a beat of 90, so a marking of 120
    // asks for 210 / 90 × 120 = 280 bpm. A beat of zero returns the marking unchanged.
    return beat > 0 ? roundHalfUp(bpm / beat * markingBpm) : markingBpm;
}
