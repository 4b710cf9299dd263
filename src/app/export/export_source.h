#pragma once
// What "Export audio…" exports (a song map, a setlist, the tala or the metronome) and the
// request it becomes once the user has chosen the format, the rate and the length.

#include "audio/export/audio_export.h"
#include "library/setlist.h"
#include "library/settings.h"

#include <filesystem>
#include <string>
#include <vector>

struct ExportSource {
    enum class Kind { song, setlist, tala, metronome };
    Kind kind = Kind::song;
    std::string name;        // the file's suggested name, without its extension
    std::vector<Song> songs; // in playing order; the tala and the metronome: their live song
    bool drone = false;      // the tala's drone sounds under it
};

ExportSource songSource(const Song& song);
// The setlist's songs in running order; songs that no longer exist are skipped.
ExportSource setlistSource(const Setlist& setlist, const std::vector<Song>& songs);
ExportSource talaSource(const Rhythm& rhythm, double bpm, bool drone);
// The metronome's rhythm and tempo with its automation and count-in.
ExportSource metronomeSource(const Settings& settings);

// Whether the user is asked for a number of bars (the metronome) or cycles (the tala).
bool asksBars(const ExportSource& source);
// Whether a song of the source plays on, so that the user is asked how long to export.
bool asksLength(const ExportSource& source);

// What the user chose.
struct ExportChoices {
    AudioFileFormat format = AudioFileFormat::wav16;
    int sampleRate = 48000;
    int bars = 16;           // bars of the metronome, cycles of the tala
    double openSeconds = 60; // a song that plays on
    double gapSeconds = 2;   // between the songs of a setlist
    bool tempoMap = false;   // a MIDI tempo map beside the audio file
};

ExportRequest exportRequest(const ExportSource& source, const ExportChoices& choices, const Mix& mix,
                            const std::filesystem::path& target);

// ".wav" or ".flac".
std::string fileExtension(AudioFileFormat format);
