#pragma once
// The song file: songs and setlists carried out of the program and back in, as JSON text.
// On the way in every record gets a fresh id, so an import never collides with what is there.

#include <string>
#include <vector>

#include "library/setlist.h"
#include "rhythm/song.h"

inline constexpr const char* kNotSongFileMessage = "This is not a Taktra song file.";
// What the file chooser offers for song files: the extension and the media type.
inline constexpr const char* kSongFileAccept = ".json,application/json";
// The name suggested when all songs are exported.
inline constexpr const char* kAllSongsFileName = "taktra-songs.json";

// The song file text, one-space indented, with the ids as they are in memory.
std::string exportSongs(const std::vector<Song>& songs, const std::vector<Setlist>& setlists);

struct SongImport {
    std::vector<Song> songs;
    std::vector<Setlist> setlists;
    std::string error; // for the user; empty when the file was read
    // For the user when the file was read but not all of it was kept: one sentence for each
    // song whose bars were too large and were cut down.
    std::vector<std::string> notices;

    bool ok() const { return error.empty(); }
};

// Songs and setlists with fresh ids (setlists refer to the fresh song ids; ids of songs not in
// the file are dropped), brought within the record invariants. On failure only `error` is set.
// Members the records do not know are kept.
SongImport importSongs(const std::string& text);

// The song's name with every run of characters other than ASCII letters, digits, "_" and "-"
// turned into one "_", and ".json": "Example: rock song map" gives Example_rock_song_map.json.
std::string shareFileName(const std::string& songName);
