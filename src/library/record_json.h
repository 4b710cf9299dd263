#pragma once
// The JSON form of every record that is stored or shared. Writing follows the record's member
// order, leaves absent members out and writes whole numbers without a fraction. Reading takes
// any JSON value: the record's defaults with every member of the right type laid over them (a
// member of the wrong type or null counts as missing; numbers may be integers or decimals),
// then brought within the record invariants (library/repair.h). Members the record does not
// know (written by a newer version) are kept with it and written back after its own.

#include "library/json_text.h"
#include "library/setlist.h"
#include "library/settings.h"
#include "rhythm/song.h"

Json toJson(const Rhythm& rhythm);
Json toJson(const Automation& automation);
Json toJson(const Section& section);
Json toJson(const Song& song);
Json toJson(const Setlist& setlist);
Json toJson(const Mix& mix);
Json toJson(const Settings& settings);

// A list of records as a JSON array, in list order.
template <class Record>
Json toJsonList(const std::vector<Record>& records)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(toJson(record));
    return list;
}

// A value that is not an object reads as the 4/4 meter.
Rhythm rhythmFromJson(const Json& json);
// Each of the three parts is replaced whole by a stored part.
Automation automationFromJson(const Json& json);
// Ids are taken as written; a missing id is empty. Section elements that are not objects are
// dropped.
Song songFromJson(const Json& json);
// songIds entries that are not texts are dropped.
Setlist setlistFromJson(const Json& json);
// Each member replaces its default; mix and automation are merged one level deeper.
Settings settingsFromJson(const Json& json);

// True when the member is present and not null.
bool has(const Json& object, const char* key);

// The members of `object` other than `known`, as a compact JSON object text; empty when there
// are none or `object` is not an object.
std::string unknownMembers(const Json& object, std::initializer_list<const char*> known);
// Adds the members kept by unknownMembers after those of `object`; none replaces a member
// `object` has.
void putUnknownMembers(Json& object, const std::string& members);
