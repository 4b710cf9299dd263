#pragma once
// A setlist's running order over the song maps that exist: the songs it runs, how long they
// last, and what becomes of the setlists when a song map goes.

#include <cstddef>
#include <string>
#include <vector>

#include "library/setlist.h"
#include "rhythm/song.h"

// One song of a setlist's running order.
struct SetlistEntry {
    std::size_t entry; // its place in the setlist's songIds
    const Song* song;  // points into the songs given
};

// The songs of `setlist` in running order; ids whose song does not exist are left out, so a
// position counts only songs that can play.
std::vector<SetlistEntry> setlistSongs(const Setlist& setlist, const std::vector<Song>& songs);

// The running order's length in seconds, count-ins left out; infinite when any song loops on
// an open-ended section.
double setlistDuration(const std::vector<SetlistEntry>& running);

// The setlists with every entry of `songId` taken out (a song map that was deleted).
std::vector<Setlist> withoutSong(std::vector<Setlist> setlists, const std::string& songId);
