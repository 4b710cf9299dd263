/*
 * Matches a setlist's song ids against the given songs, sums the durations of the songs found, and
 * takes a deleted song's id out of every setlist; the entries hold pointers into `songs`, so they
 * stay valid only while that vector is not changed.
 */
#include "library/setlist_songs.h"

#include <algorithm>

std::vector<SetlistEntry> setlistSongs(const Setlist& setlist, const std::vector<Song>& songs)
{
    std::vector<SetlistEntry> running;
    for (std::size_t entry = 0; entry < setlist.songIds.size(); ++entry) {
        // A linear search for each id, so the first song with that id is taken; the entry keeps
        // its songIds index, so a skipped id leaves a gap in the indexes.
        const auto song = std::find_if(songs.begin(), songs.end(),
                                       [&](const Song& candidate) { return candidate.id == setlist.songIds[entry]; });
        if (song != songs.end())
            running.push_back({entry, &*song});
    }
    return running;
}

double setlistDuration(const std::vector<SetlistEntry>& running)
{
    double total = 0;
    for (const SetlistEntry& entry : running)
        total += songDuration(*entry.song);
    return total;
}

std::vector<Setlist> withoutSong(std::vector<Setlist> setlists, const std::string& songId)
{
    for (Setlist& setlist : setlists)
        std::erase(setlist.songIds, songId);
    return setlists;
}
