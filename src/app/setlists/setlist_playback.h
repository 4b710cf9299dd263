#pragma once
// Running a setlist through the shell: playing one of its songs, and the hand-over action that
// starts the next song a moment after one ends by itself. Both find the setlist by its id when
// they act, so they work on the setlist as it is then, also after the Setlists screen was left.
// Interface thread only.

#include "app/context/app_context.h"

#include <string>

// The pause between a song that ended and the next one.
inline constexpr int pauseBeforeNextSongMs = 1200;

// Plays the song at `position` of the setlist `setlistId` from its first section, replacing
// whatever plays; nothing when the setlist has no song there (any more).
void playSetlistSong(AppContext& context, const std::string& setlistId, int position);

// The action for the shell's hand-over slot: plays `position` of the setlist after the pause.
// Any play or stop during the pause cancels it: the user's Stop, or whatever the user started
// meanwhile, is never overridden by the next song of the set.
HandOver nextSongAfterPause(AppContext& context, const std::string& setlistId, int position);
