#include "library/stored_state.h"

#include "library/demo.h"
#include "library/record_json.h"

namespace {

// The stored object, or an empty one when nothing readable is stored.
Json storedObject(KeyValueStore& store)
{
    const std::optional<std::string> text = store.get(kStateKey);
    if (!text) return Json::object();
    auto parsed = parseJson(*text);
    Json* json = std::get_if<Json>(&parsed);
    return json && json->is_object() ? std::move(*json) : Json::object();
}

// A record stored without an id gets a fresh one, so that every song and section can be told
// apart.
Song withIds(Song song)
{
    if (song.id.empty()) song.id = newId();
    for (Section& section : song.sections)
        if (section.id.empty()) section.id = newId();
    return song;
}

Setlist withIds(Setlist setlist)
{
    if (setlist.id.empty()) setlist.id = newId();
    return setlist;
}

// Elements that are not objects cannot be records and are left out.
template <class Record>
std::vector<Record> recordsFromJson(const Json& list, Record (*fromJson)(const Json&))
{
    std::vector<Record> records;
    for (const Json& element : list)
        if (element.is_object()) records.push_back(withIds(fromJson(element)));
    return records;
}

// A member that is missing, null or not a list counts as never stored.
bool hasList(const Json& object, const char* key) { return has(object, key) && object[key].is_array(); }

} // namespace

StoredState loadState(KeyValueStore& store)
{
    const Json stored = storedObject(store);
    StoredState state;
    state.settings = settingsFromJson(has(stored, "settings") ? stored["settings"] : Json::object());
    state.songs = hasList(stored, "songs") ? recordsFromJson(stored["songs"], songFromJson) : demoSongs();
    state.setlists = hasList(stored, "setlists") ? recordsFromJson(stored["setlists"], setlistFromJson) : demoSetlists();
    return state;
}

void saveState(KeyValueStore& store, const StoredState& state)
{
    Json songs = Json::array();
    for (const Song& song : state.songs) songs.push_back(toJson(song));
    Json setlists = Json::array();
    for (const Setlist& setlist : state.setlists) setlists.push_back(toJson(setlist));
    const Json json{{"settings", toJson(state.settings)}, {"songs", std::move(songs)}, {"setlists", std::move(setlists)}};
    store.put(kStateKey, writeJson(json));
}
