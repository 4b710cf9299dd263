#pragma once
// Export to an audio file: songs played through the program's own sound path (planner,
// scheduler ticks, voices, master bus and, under a tala, the drone) on an offline engine, and
// streamed to the file block by block as they are rendered, so that a song of any length needs
// only a few blocks of memory. The file's first sample is the first song's time zero (its first
// count-in click or first beat, as the listener hears it), and the file ends once the last
// song's last bar is over and its last stroke has rung out.
//
// Runs on any one thread; it shares nothing with other threads but the ExportControl.

#include "audio/export/audio_file_writer.h"
#include "audio/mix.h"
#include "rhythm/song.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

struct ExportRequest {
    std::vector<Song> songs; // played one after another, each from its first section
    double gapSeconds = 2;   // from the end of one song's last bar to the next song's time zero
    double openSeconds = 60; // how long a song that plays on (playsOn) is rendered, count-in included
    Mix mix;                 // sounds and levels, as the engine plays them
    bool drone = false;      // the mix's drone sounds from the start and stops with the playback
    int sampleRate = 48000;  // 44100 or 48000
    AudioFileFormat format = AudioFileFormat::wav16;
    std::filesystem::path target; // replaced if it exists, only once the export is complete
    bool tempoMap = false;        // also the tempo map beside it, as a MIDI file (tempoMapPath)
};

// What the export and the thread that waits for it share.
struct ExportControl {
    std::atomic<bool> cancel{false}; // set by the waiting thread: the export stops at its next block
    std::atomic<double> progress{0}; // fraction done, 0 to 1, set by the export
};

enum class ExportStatus { written, cancelled, failed };

struct ExportResult {
    ExportStatus status = ExportStatus::failed;
    std::string error;  // when failed: why, in words (the system's reason for a file)
    double seconds = 0; // when written: the file's length
};

// The sample rates a file can be exported at.
inline constexpr int exportRates[] = {44100, 48000};

// Whether `song` plays on until it is stopped: it loops, or one of its sections is open-ended.
// Such a song is rendered for a length the caller chooses.
bool playsOn(const Song& song);

// Renders and writes the request: the audio file, then the tempo map. A cancelled or failed
// export leaves no file behind, except a whole audio file when only its tempo map failed.
ExportResult exportAudio(const ExportRequest& request, ExportControl& control);
