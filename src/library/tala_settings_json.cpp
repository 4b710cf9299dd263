/*
 * Converts the Tala screen's settings to and from JSON and keeps them under talaSettingsKey in a
 * KeyValueStore. Loading reads the text, parses it and lays it over a default TalaSettings. Saving
 * writes the whole record back. Any failure along the way ends in defaults, not an error.
 */
#include "library/tala_settings_json.h"

#include "library/json_member.h"
#include "library/store/key_value_store.h"
#include "rhythm/tempo.h"

#include <variant>

Json toJson(const TalaSettings& settings)
{
    return Json{{"family", settings.family}, {"cTala", settings.cTala},
                {"jati", settings.jati},     {"nadai", settings.nadai},
                {"kalai", settings.kalai},   {"solkattu", settings.solkattu},
                {"hTaal", settings.hTaal},   {"layakari", settings.layakari},
                {"theka", settings.theka},   {"altGrouping", settings.altGrouping},
                {"bpm", settings.bpm}};
}

TalaSettings talaSettingsFromJson(const Json& json)
{
    TalaSettings settings;
    if (!json.is_object())
        return settings;
    takeMember(json, "family", settings.family);
    takeMember(json, "cTala", settings.cTala);
    takeMember(json, "jati", settings.jati);
    takeMember(json, "nadai", settings.nadai);
    takeMember(json, "kalai", settings.kalai);
    takeMember(json, "solkattu", settings.solkattu);
    takeMember(json, "hTaal", settings.hTaal);
    takeMember(json, "layakari", settings.layakari);
    takeMember(json, "theka", settings.theka);
    takeMember(json, "altGrouping", settings.altGrouping);
    takeMember(json, "bpm", settings.bpm);
    // Clamped after the members are taken, so a bpm read from the store goes through clampBpm too,
    // not only the default.
    settings.bpm = clampBpm(settings.bpm);
    return settings;
}

TalaSettings loadTalaSettings(KeyValueStore& store)
{
    const std::optional<std::string> text = store.get(talaSettingsKey);
    // Nothing stored reads as an empty object, so it takes the same path as stored text and yields
    // the defaults.
    const auto parsed = parseJson(text.value_or("{}"), 100);
    if (const Json* json = std::get_if<Json>(&parsed))
        return talaSettingsFromJson(*json);
    return {};
}

void saveTalaSettings(KeyValueStore& store, const TalaSettings& settings)
{
    (void)store.put(talaSettingsKey, writeJson(toJson(settings)));
}
