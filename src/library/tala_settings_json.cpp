#include "library/tala_settings_json.h"

#include "library/store/key_value_store.h"
#include "rhythm/tempo.h"

#include <variant>

namespace {

template <class T>
void take(const Json& json, const char* key, T& field)
{
    const auto found = json.find(key);
    if (found == json.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (found->is_boolean())
            field = found->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (found->is_string())
            field = found->get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (found->is_number_integer())
            field = found->get<int>();
    } else {
        if (found->is_number())
            field = found->get<double>();
    }
}

} // namespace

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
    take(json, "family", settings.family);
    take(json, "cTala", settings.cTala);
    take(json, "jati", settings.jati);
    take(json, "nadai", settings.nadai);
    take(json, "kalai", settings.kalai);
    take(json, "solkattu", settings.solkattu);
    take(json, "hTaal", settings.hTaal);
    take(json, "layakari", settings.layakari);
    take(json, "theka", settings.theka);
    take(json, "altGrouping", settings.altGrouping);
    take(json, "bpm", settings.bpm);
    settings.bpm = clampBpm(settings.bpm);
    return settings;
}

TalaSettings loadTalaSettings(KeyValueStore& store)
{
    const std::optional<std::string> text = store.get(talaSettingsKey);
    const auto parsed = parseJson(text.value_or("{}"), 100);
    if (const Json* json = std::get_if<Json>(&parsed))
        return talaSettingsFromJson(*json);
    return {};
}

void saveTalaSettings(KeyValueStore& store, const TalaSettings& settings)
{
    (void)store.put(talaSettingsKey, writeJson(toJson(settings)));
}
