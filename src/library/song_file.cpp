/*
 * Writes songs and setlists as one JSON object with a format tag and a version, and reads such
 * text back. importSongs parses under a limit on the number of values and checks the tag and the
 * shape of each song and setlist. It gives every song and section a fresh id and maps the file's
 * song ids onto the fresh ones, so that setlists follow their songs. It also reports each song
 * whose bars were cut. Any failure of shape discards everything read so far, and shareFileName
 * turns a song name into a file name.
 */
#include "library/song_file.h"

#include <map>

#include "library/record_json.h"
#include "library/repair.h"

std::string exportSongs(const std::vector<Song>& songs, const std::vector<Setlist>& setlists)
{
    // toJsonList writes each record through toJson, so record order and kept unknown members go
    // out as they are.
    const Json file{
        {"format", "taktra-songs"}, {"version", 1}, {"songs", toJsonList(songs)}, {"setlists", toJsonList(setlists)}};
    return writeJson(file, 1);
}

namespace {

// A song map of five 4/4 sections holds about 250 values: this is room for thousands of songs,
// and keeps the reader's memory for a file within a few hundred megabytes.
constexpr std::size_t kMaxSongFileValues = 2'000'000;

// True when a section of `song` kept fewer beats than its element in the file wrote: its bar
// was cut down to the bounds. The song holds the element's sections that are objects, in order.
bool cutDown(const Json& element, const Song& song)
{
    // Only object sections count, as songFromJson drops the others: file sections [object, 5,
    // object] match song sections 0 and 1.
    std::size_t index = 0;
    for (const Json& section : element["sections"]) {
        if (!section.is_object())
            continue;
        const auto rhythm = section.find("rhythm");
        if (rhythm != section.end() && rhythm->is_object()) {
            const auto beats = rhythm->find("beats");
            // The index check guards a song that holds fewer sections than the file lists.
            if (beats != rhythm->end() && beats->is_array() && index < song.sections.size() &&
                song.sections[index].rhythm.beats.size() < beats->size())
                return true;
        }
        ++index;
    }
    return false;
}

SongImport failure(std::string message)
{
    SongImport result;
    result.error = std::move(message);
    return result;
}

} // namespace

SongImport importSongs(const std::string& text)
{
    // Errors past the value limit get a sentence around the parser's message; other parse errors
    // show its message unchanged.
    auto parsed = parseJson(text, kMaxSongFileValues);
    if (const auto* error = std::get_if<JsonError>(&parsed))
        return failure(error->beyondLimits ? "This song file is too large to read: " + error->message + "."
                                           : error->message);
    const Json& file = std::get<Json>(parsed);
    // A missing format reads as null, which never equals the tag.
    if (!file.is_object() || file.value("format", Json()) != "taktra-songs" || !file.contains("songs") ||
        !file["songs"].is_array())
        return failure(kNotSongFileMessage);

    SongImport result;
    std::map<std::string, std::string> freshIds; // id in the file -> fresh id; the later song wins
    for (const Json& element : file["songs"]) {
        if (!element.is_object() || !element.contains("sections") || !element["sections"].is_array())
            return failure("A song in this file has no list of sections.");
        Song song = songFromJson(element);
        song.id = newId();
        // A song whose id is missing or not a text still gets a fresh id, but no setlist in the
        // file can reach it.
        if (const Json id = element.value("id", Json()); id.is_string())
            freshIds[id.get<std::string>()] = song.id;
        for (Section& section : song.sections)
            section.id = newId();
        if (cutDown(element, song))
            result.notices.push_back("The song \"" + song.name + "\" was cut down: a bar holds at most " +
                                     std::to_string(kMaxBarBeats) + " beats and " + std::to_string(kMaxBarEvents) +
                                     " clicks and syllables.");
        result.songs.push_back(std::move(song));
    }

    // Setlists are optional, and has() treats a null member as absent; a present member that is
    // not an array rejects the whole file.
    if (has(file, "setlists")) {
        if (!file["setlists"].is_array())
            return failure(kNotSongFileMessage);
        for (const Json& element : file["setlists"]) {
            if (!element.is_object() || !element.contains("songIds") || !element["songIds"].is_array())
                return failure("A setlist in this file has no list of songs.");
            Setlist setlist = setlistFromJson(element);
            setlist.id = newId();
            std::vector<std::string> songIds;
            // Repeats are kept and ids of songs not in the file are dropped: with only song a in
            // the file, [a, x, a] becomes [A, A], where A is a's fresh id.
            for (const std::string& id : setlist.songIds)
                if (const auto fresh = freshIds.find(id); fresh != freshIds.end())
                    songIds.push_back(fresh->second);
            setlist.songIds = std::move(songIds);
            result.setlists.push_back(std::move(setlist));
        }
    }
    return result;
}

std::string shareFileName(const std::string& songName)
{
    // The test is per byte, so each byte of a non-ASCII character counts as not kept.
    const auto kept = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    std::string name;
    bool inRun = false;
    // inRun holds whether the previous character was dropped. Tracing "Rock & Roll": the space
    // adds "_", while "&" and the second space add nothing, giving "Rock_Roll.json"; an empty name
    // gives ".json".
    for (const char c : songName) {
        if (kept(c))
            name += c;
        else if (!inRun)
            name += '_';
        inRun = !kept(c);
    }
    return name + ".json";
}
