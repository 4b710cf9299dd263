#pragma once
// The edits of the song-map editor that build a changed song: a new song, the section that
// "+ Section" adds, moving and duplicating a section, and a copy of a whole song. Pure
// functions on values.

#include "rhythm/song.h"

// "New song": count-in 1, no loop, default automation, no notes, and one section "Verse" in
// 4/4 at 100 with 8 bars. Fresh ids.
Song newSong();

// The section "+ Section" appends: "Section " and the new count, the last section's rhythm (4/4
// when there is none), going on at the tempo where the last one ended (100 when there is
// none), 8 bars.
Section nextSection(const Song& song);

// The section at `index` swapped with its neighbour `step` (−1 or +1) away; nothing at the ends.
Song withSectionMoved(Song song, int index, int step);

// A copy of the section at `index` with a fresh id and " (copy)" after its name, right after it.
Song withSectionCopied(Song song, int index);

// The whole song with a fresh id and " (copy)" after its name; its sections keep their ids.
Song songCopy(const Song& song);
