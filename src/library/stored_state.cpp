#include "library/stored_state.h"

#include <chrono>

#include "library/demo.h"
#include "library/record_json.h"

namespace {

// A record stored without an id gets a fresh one, so that every song and section can be told
// apart.
Song withIds(Song song)
{
    if (song.id.empty())
        song.id = newId();
    for (Section& section : song.sections)
        if (section.id.empty())
            section.id = newId();
    return song;
}

Setlist withIds(Setlist setlist)
{
    if (setlist.id.empty())
        setlist.id = newId();
    return setlist;
}

// Elements that are not objects cannot be records and are left out; `lost` says so.
template <class Record>
std::vector<Record> recordsFromJson(const Json& list, Record (*fromJson)(const Json&), bool& lost)
{
    std::vector<Record> records;
    for (const Json& element : list) {
        if (element.is_object())
            records.push_back(withIds(fromJson(element)));
        else
            lost = true;
    }
    return records;
}

// A member that is missing, null or not a list counts as never stored; `lost` says when it
// was there but not a list.
bool hasList(const Json& object, const char* key, bool& lost)
{
    if (!has(object, key))
        return false;
    if (object[key].is_array())
        return true;
    lost = true;
    return false;
}

// Keeps `text` under a key of its own beside the state; the key, or why it could not be kept.
std::string keepCopy(KeyValueStore& store, const std::string& text, bool& kept)
{
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string key = std::string(kStateKey) + ".damaged-" + std::to_string(stamp);
    for (int n = 1; store.get(key); ++n)
        key = std::string(kStateKey) + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    const auto failure = store.put(key, text);
    kept = !failure;
    return failure ? *failure : key;
}

} // namespace

StoredState loadState(KeyValueStore& store, std::vector<std::string>* notices)
{
    std::vector<std::string> said;
    if (!store.setAsidePath().empty())
        said.push_back("The library file could not be read and was set aside as " + store.setAsidePath() +
                       "; Taktra started with a new one.");
    if (!store.readOnlyReason().empty())
        said.push_back("Changes cannot be saved: " + store.readOnlyReason() + ".");

    const std::optional<std::string> text = store.get(kStateKey);
    Json stored = Json::object();
    bool unreadable = false; // nothing of it could be read
    bool lost = false;       // some records could not be read
    bool replaced = false;   // some bytes were not UTF-8
    if (text && !text->empty()) {
        const std::string valid = validUtf8(*text);
        replaced = valid.size() != text->size() || valid != *text;
        auto parsed = parseJson(valid);
        Json* json = std::get_if<Json>(&parsed);
        if (json && json->is_object())
            stored = std::move(*json);
        else
            unreadable = true;
    }

    StoredState state;
    if (has(stored, "settings") && !stored["settings"].is_object())
        lost = true;
    state.settings = settingsFromJson(has(stored, "settings") ? stored["settings"] : Json::object());
    state.songs = hasList(stored, "songs", lost) ? recordsFromJson(stored["songs"], songFromJson, lost) : demoSongs();
    state.setlists =
        hasList(stored, "setlists", lost) ? recordsFromJson(stored["setlists"], setlistFromJson, lost) : demoSetlists();
    state.unknownMembers = unknownMembers(stored, {"settings", "songs", "setlists"});

    if (unreadable || lost || replaced) {
        const std::string what =
            unreadable ? "The saved songs and settings could not be read; Taktra started afresh."
            : lost     ? "Some saved songs or settings could not be read and were left out."
                       : "Some characters of the saved songs or settings could not be read and are shown as \uFFFD.";
        bool kept = false;
        if (!store.readOnlyReason().empty()) {
            said.push_back(what + " They stay in the store as they were.");
        } else {
            const std::string keyOrReason = keepCopy(store, *text, kept);
            said.push_back(kept ? what + " A copy of everything as it was saved is kept in " + store.path() +
                                      " under the key " + keyOrReason + "."
                                : what + " No copy could be kept: " + keyOrReason + ".");
        }
    }
    if (notices)
        notices->insert(notices->end(), said.begin(), said.end());
    return state;
}

std::string stateText(const Settings& settings, const std::vector<Song>& songs, const std::vector<Setlist>& setlists,
                      const std::string& unknownMembers)
{
    Json json{{"settings", toJson(settings)}, {"songs", toJsonList(songs)}, {"setlists", toJsonList(setlists)}};
    putUnknownMembers(json, unknownMembers);
    return writeJson(json);
}

std::optional<std::string> saveState(KeyValueStore& store, const StoredState& state)
{
    return store.put(kStateKey, stateText(state.settings, state.songs, state.setlists, state.unknownMembers));
}
