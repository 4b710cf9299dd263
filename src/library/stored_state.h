#pragma once
// Everything the main screens own, kept across restarts: the settings, the song maps and the
// setlists, as one compact JSON text under one key of the store. Read once at start-up,
// written back whole after every change. Interface thread only.

#include <string>
#include <vector>

#include "library/setlist.h"
#include "library/settings.h"
#include "library/store/key_value_store.h"
#include "rhythm/song.h"

inline constexpr const char* kStateKey = "taktra.v1";

struct StoredState {
    Settings settings;
    std::vector<Song> songs;
    std::vector<Setlist> setlists;
};

// The stored state laid over the defaults. Nothing readable stored gives the default
// settings, the demo song and the demo setlist; an empty stored list stays empty. Damaged
// values are repaired, never a failure.
StoredState loadState(KeyValueStore& store);

// Replaces the stored state; a failed write is ignored (the next change writes again).
void saveState(KeyValueStore& store, const StoredState& state);
