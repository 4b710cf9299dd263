/*
 * Converts the Tuner screen's settings to and from JSON and keeps them under tunerSettingsKey.
 * Loading lays the parsed text over a default TunerSettings, then forces mode, svara style and
 * concert A back into known values. Text that does not parse gives the defaults. Saving writes the
 * whole record and ignores a failed put.
 */
#include "library/tuner_settings_json.h"

#include "library/json_member.h"
#include "library/store/key_value_store.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <variant>

namespace {

// `value` when it is one of `known`, else `fallback`.
std::string oneOf(const std::string& value, std::initializer_list<const char*> known, const char* fallback)
{
    // The std::string is compared with each C string by content, so a stored value matches only
    // when its spelling and case are exact.
    return std::find(known.begin(), known.end(), value) != known.end() ? value : fallback;
}

} // namespace

Json toJson(const TunerSettings& settings)
{
    return Json{{"mode", settings.mode},
                {"tuning", settings.tuning},
                {"a4", jsonNumber(settings.a4)},
                {"svaraStyle", settings.svaraStyle},
                {"device", settings.device}};
}

TunerSettings tunerSettingsFromJson(const Json& json)
{
    TunerSettings settings;
    if (!json.is_object())
        return settings;
    takeMember(json, "mode", settings.mode);
    takeMember(json, "tuning", settings.tuning);
    takeMember(json, "a4", settings.a4);
    takeMember(json, "svaraStyle", settings.svaraStyle);
    takeMember(json, "device", settings.device);
    settings.mode = oneOf(settings.mode, {tunerMode::note, tunerMode::chord, tunerMode::strike}, tunerMode::note);
    settings.svaraStyle =
        oneOf(settings.svaraStyle, {svaraStyle::carnatic, svaraStyle::hindustani}, svaraStyle::carnatic);
    // A concert A of 0 would name every pitch at an infinite distance.
    settings.a4 = std::isfinite(settings.a4) ? std::clamp(settings.a4, lowestA4, highestA4) : TunerSettings{}.a4;
    // By here concert A is finite and within lowestA4 to highestA4. A NaN is checked before
    // clamping because std::clamp would pass it through unchanged. An infinite value falls back to
    // the default rather than to highestA4.
    return settings;
}

TunerSettings loadTunerSettings(KeyValueStore& store)
{
    const std::optional<std::string> text = store.get(tunerSettingsKey);
    const auto parsed = parseJson(text.value_or("{}"), 100);
    if (const Json* json = std::get_if<Json>(&parsed))
        return tunerSettingsFromJson(*json);
    return {};
}

void saveTunerSettings(KeyValueStore& store, const TunerSettings& settings)
{
    (void)store.put(tunerSettingsKey, writeJson(toJson(settings)));
}
