#pragma once
// The tempo map beside an exported audio file: a standard MIDI file (format 0, one track) with
// a tempo event at every change of tempo (a ramp changes it every beat) and a time signature at
// every change of meter, so that a recording program's bars and beats line up with the clicks.
// Written by hand: the format is tiny. One thread at a time.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One beat of the export as the tempo map counts it.
struct TempoBeat {
    double time = 0;       // seconds from the file's first sample
    double quarterBpm = 0; // quarter notes per minute
    int num = 4;           // the meter from this beat's bar on
    int den = 4;
    bool barStart = false;
};

// The bytes of the MIDI file for the beats, which are in time order.
std::string tempoMapFile(const std::vector<TempoBeat>& beats);

// "song.wav" -> "song.mid".
std::filesystem::path tempoMapPath(const std::filesystem::path& audioFile);

// Writes the tempo map of the beats to `path` (under a temporary name, then renamed). Nothing
// when written, else the system's reason.
std::optional<std::string> writeTempoMap(const std::filesystem::path& path, const std::vector<TempoBeat>& beats);
