/*
 * Builds the rhythm list once and turns a chosen value back into a rhythm. A value is a
 * two-character family prefix, "h:" or "c:", then an id; a sūḷādi value adds a colon and its jāti.
 * rhythmForChoice splits the value this way into TalaSettings, checks each id against its table,
 * and lets rhythmFromTalaSettings build the rhythm.
 */
#include "app/songs/rhythm_choices.h"

#include "rhythm/meter.h"
#include "tala/find_row.h"
#include "tala/tala_settings.h"

namespace {

constexpr const char* kHindustaniPrefix = "h:";
constexpr const char* kCarnaticPrefix = "c:";

std::string counted(const std::string& name, int count)
{
    return name + " (" + std::to_string(count) + ")";
}

std::vector<RhythmChoice> listChoices()
{
    // A heading's empty value starts with neither prefix, so rhythmForChoice gives nothing for it.
    std::vector<RhythmChoice> choices{{kMeterChoice, "Time signature"}, {{}, "Hindustani tāl", true}};
    for (const Taal& taal : taals())
        choices.push_back({kHindustaniPrefix + taal.id, counted(taal.name, taal.matras)});
    choices.push_back({{}, "Carnatic tāḷam", true});
    choices.push_back({"c:triputa:chatusra", "Ādi (8)"});
    for (const ChapuTala& chapu : chapuTalas()) {
        // A chāpu's count is the sum of its groups; for example, groups of 3 and 4 give "(7)".
        int beats = 0;
        for (int group : chapu.groups)
            beats += group;
        choices.push_back({kCarnaticPrefix + chapu.id, counted(chapu.name, beats)});
    }
    for (const SuladiCombination& combination : listSuladiTalas())
        choices.push_back({kCarnaticPrefix + combination.tala.id + ":" + combination.jati,
                           counted(combination.jati + " " + combination.tala.name, combination.aksharas)});
    return choices;
}

} // namespace

const std::vector<RhythmChoice>& rhythmChoices()
{
    // Built on the first call and kept, so every later call returns the same vector.
    static const std::vector<RhythmChoice> choices = listChoices();
    return choices;
}

std::string rhythmChoiceValue(const Rhythm& rhythm)
{
    return rhythm.taalId.value_or(kMeterChoice);
}

std::optional<Rhythm> rhythmForChoice(const std::string& value)
{
    if (value == kMeterChoice)
        return buildMeter(4, 4);
    // The Tala screen's settings describe every tala listed here; the builders' defaults for
    // what the list does not choose (plain time, standard grouping) are the settings' own.
    TalaSettings settings;
    if (value.starts_with(kHindustaniPrefix)) {
        settings.family = rhythmFamily::hindustani;
        settings.hTaal = value.substr(2);
        settings.theka = true;
        if (findRow(taals(), settings.hTaal) == nullptr)
            return std::nullopt;
        return rhythmFromTalaSettings(settings);
    }
    if (!value.starts_with(kCarnaticPrefix))
        return std::nullopt;
    settings.family = rhythmFamily::carnatic;
    settings.solkattu = true;
    settings.nadai = 4;
    settings.kalai = 1;
    // For example, "c:a:b" gives cTala "a" and jati "b". "c:a" has no colon, so substr(0, npos)
    // keeps all of "a" as a chāpu id.
    const std::string rest = value.substr(2);
    const std::size_t colon = rest.find(':');
    settings.cTala = rest.substr(0, colon);
    if (colon == std::string::npos) {
        if (findRow(chapuTalas(), settings.cTala) == nullptr)
            return std::nullopt;
    } else {
        settings.jati = rest.substr(colon + 1);
        if (findRow(suladiTalas(), settings.cTala) == nullptr || findRow(jatis(), settings.jati) == nullptr)
            return std::nullopt;
    }
    return rhythmFromTalaSettings(settings);
}
