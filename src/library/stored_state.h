#pragma once
// Everything the main screens own, kept across restarts: the settings, the song maps and the
// setlists, as one compact JSON text under one key of the store. Read once at start-up,
// written back whole after every change (library/state_saver.h does that off the interface
// thread).

#include <optional>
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
    std::string unknownMembers{}; // members of a newer version, as a JSON object text
};

// The stored state laid over the defaults. Nothing readable stored gives the default
// settings, the demo song and the demo setlist; an empty stored list stays empty. Damaged
// values are repaired, never a failure. A stored value that cannot be read, whole or in
// part, is first copied under a key of its own (kStateKey + ".damaged-<seconds>"), so the
// start-up write cannot destroy it. What the user should know (a copy kept, a store set aside
// or that cannot be written) is added to `notices` as sentences.
StoredState loadState(KeyValueStore& store, std::vector<std::string>* notices = nullptr);

// The compact JSON text stored under kStateKey.
std::string stateText(const Settings& settings, const std::vector<Song>& songs, const std::vector<Setlist>& setlists,
                      const std::string& unknownMembers);

// Replaces the stored state in one write. Nothing when written, else why not, in words.
std::optional<std::string> saveState(KeyValueStore& store, const StoredState& state);
