/*
 * Converts the stored records between their structs and JSON objects: beats, rhythms, sections,
 * songs, setlists, automation, mix and settings. Writing puts each known member, with numbers
 * going through jsonNumber. It then appends the members an earlier read did not know, so those
 * survive a round trip. Reading starts from each type's defaults and takes a member only when it
 * is present, not null and of a usable type. It keeps the object's other members as text and hands
 * the result to the matching repair function where there is one, so partial or damaged input
 * yields a usable record rather than an error.
 */
#include "library/record_json.h"

#include "library/json_member.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/repair.h"
#include "rhythm/meter.h"
#include "rhythm/round.h"

namespace {

// Each list names the members its reader handles; every other member is kept as unknown and
// written back later. A key left off a list would be kept twice, but putUnknownMembers never
// overwrites a written key, so the freshly written value wins.
constexpr std::initializer_list<const char*> kBeatMembers{"units", "subs", "accent", "subAccents",
                                                          "group", "sign", "kriya",  "bols"};
constexpr std::initializer_list<const char*> kRhythmMembers{"name",  "family", "num",    "den",  "beats",
                                                            "swing", "voice",  "taalId", "poly", "bolLayer"};
constexpr std::initializer_list<const char*> kPolyMembers{"kind", "on", "count", "volume"};
constexpr std::initializer_list<const char*> kBolLayerMembers{"kind", "on", "bols", "ratio", "volume"};
constexpr std::initializer_list<const char*> kAutomationMembers{"trainer", "gap", "randomMute"};
constexpr std::initializer_list<const char*> kTrainerMembers{"on", "stepBpm", "everyBars", "maxBpm"};
constexpr std::initializer_list<const char*> kGapMembers{"on", "playBars", "muteBars"};
constexpr std::initializer_list<const char*> kRandomMuteMembers{"on", "percent"};
constexpr std::initializer_list<const char*> kSectionMembers{"id", "name", "rhythm", "bpm", "bpmEnd", "bars"};
constexpr std::initializer_list<const char*> kSongMembers{"id",   "name",       "sections", "countInBars",
                                                          "loop", "automation", "notes"};
constexpr std::initializer_list<const char*> kSetlistMembers{"id", "name", "songIds", "autoAdvance"};
// This list applies to the settings' mix object, whose unknown members are kept on Settings rather
// than on Mix.
constexpr std::initializer_list<const char*> kMixMembers{
    "sound", "polySound", "volume",       "beat",           "sub",  "poly", "drums", "clicksWithDrums",
    "sa",    "flash",     "carnaticBeat", "hindustaniBeat", "drone"};
constexpr std::initializer_list<const char*> kSettingsMembers{"mix",         "rhythm", "bpm",  "automation",
                                                              "countInBars", "a4",     "saHz", "tab"};

// ---- writing

template <class T>
void putOptional(Json& object, const char* key, const std::optional<T>& value)
{
    // An empty optional writes no key, and reading a missing key gives back an empty optional.
    if (value)
        object[key] = *value;
}

Json toJson(const Beat& beat)
{
    Json json = Json::object();
    json["units"] = beat.units;
    json["subs"] = beat.subs;
    json["accent"] = beat.accent;
    putOptional(json, "subAccents", beat.subAccents);
    putOptional(json, "group", beat.group);
    putOptional(json, "sign", beat.sign);
    putOptional(json, "kriya", beat.kriya);
    putOptional(json, "bols", beat.bols);
    // Unknown members go in last and skip keys already set, so the known values take precedence.
    putUnknownMembers(json, beat.unknownMembers);
    return json;
}

Json toJson(const Polyrhythm& poly)
{
    Json json{{"kind", poly.kind}, {"on", poly.on}, {"count", poly.count}, {"volume", jsonNumber(poly.volume)}};
    putUnknownMembers(json, poly.unknownMembers);
    return json;
}

Json toJson(const BolLayer& layer)
{
    Json json{{"kind", layer.kind},
              {"on", layer.on},
              {"bols", layer.bols},
              {"ratio", jsonNumber(layer.ratio)},
              {"volume", jsonNumber(layer.volume)}};
    putUnknownMembers(json, layer.unknownMembers);
    return json;
}

Json toJson(const DroneSettings& drone)
{
    // The drone keeps no unknown members, unlike the other records.
    return Json{
        {"kind", drone.kind}, {"note", drone.note}, {"volume", jsonNumber(drone.volume)}, {"withTala", drone.withTala}};
}

// ---- reading

// The member's value, or nothing when `object` is not an object or the member is missing or null.
const Json* member(const Json& object, const char* key)
{
    // A stored null is treated the same as a missing member, so it leaves the default in place.
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The member's value, or null.
const Json& valueOf(const Json& object, const char* key)
{
    // The static null lets the reference outlive the call; readers of nested records take it for a
    // missing record and fall back to their defaults.
    static const Json kNull;
    const Json* value = member(object, key);
    return value ? *value : kNull;
}

bool readValue(const Json& json, double& out)
{
    if (!json.is_number())
        return false;
    out = json.get<double>();
    return true;
}

bool readValue(const Json& json, int& out)
{
    // Any number is accepted, whole or not; NaN counts as missing.
    double x = 0;
    if (!readValue(json, x) || std::isnan(x))
        return false;
    // Far beyond every whole-number member's range, and safely inside int.
    constexpr double kLimit = 1e9;
    // The clamp comes before the cast so that the cast cannot overflow: 5e9 becomes 1e9 before
    // rounding.
    out = static_cast<int>(roundHalfUp(std::clamp(x, -kLimit, kLimit)));
    return true;
}

bool readValue(const Json& json, bool& out)
{
    if (!json.is_boolean())
        return false;
    out = json.get<bool>();
    return true;
}

bool readValue(const Json& json, std::string& out)
{
    if (!json.is_string())
        return false;
    out = json.get<std::string>();
    return true;
}

// Entries that are not texts are left out.
bool readValue(const Json& json, std::vector<std::string>& out)
{
    if (!json.is_array())
        return false;
    // A present array replaces the old list even when none of its entries are texts: ["a", 3, "b"]
    // gives {"a", "b"}, and [1, 2] gives an empty list.
    out.clear();
    for (const Json& entry : json)
        if (entry.is_string())
            out.push_back(entry.get<std::string>());
    return true;
}

// Accents: an entry that is not a number counts as missing, which means soft.
bool readValue(const Json& json, std::vector<int>& out)
{
    if (!json.is_array())
        return false;
    out.clear();
    // Each entry goes through the int reader, so [3, "x", 1.6] gives {3, kSoft, 2}, and the list
    // keeps the array's length.
    for (const Json& entry : json) {
        int accent = kSoft;
        readValue(entry, accent);
        out.push_back(accent);
    }
    return true;
}

template <class T>
void read(const Json& object, const char* key, T& out)
{
    // A value of the wrong type leaves out as it was, which is the record's default.
    if (const Json* value = member(object, key))
        readValue(*value, out);
}

template <class T>
void read(const Json& object, const char* key, std::optional<T>& out)
{
    // Unlike the plain read, a wrong or missing value leaves the optional empty rather than
    // keeping what it held.
    out.reset();
    T value{};
    if (const Json* json = member(object, key); json && readValue(*json, value))
        out = std::move(value);
}

Beat beatFromJson(const Json& json)
{
    // Entries that are not objects also arrive here; member then finds nothing and the beat keeps
    // all its defaults.
    Beat beat;
    read(json, "units", beat.units);
    read(json, "subs", beat.subs);
    read(json, "accent", beat.accent);
    read(json, "subAccents", beat.subAccents);
    read(json, "group", beat.group);
    read(json, "sign", beat.sign);
    read(json, "kriya", beat.kriya);
    read(json, "bols", beat.bols);
    beat.unknownMembers = unknownMembers(json, kBeatMembers);
    return beat;
}

// Only an object gives a polyrhythm; a missing, null or non-object member leaves the rhythm
// without one.
std::optional<Polyrhythm> polyFromJson(const Json* json)
{
    if (!json || !json->is_object())
        return std::nullopt;
    Polyrhythm poly;
    read(*json, "on", poly.on);
    read(*json, "count", poly.count);
    read(*json, "volume", poly.volume);
    poly.unknownMembers = unknownMembers(*json, kPolyMembers);
    return poly;
}

std::optional<BolLayer> bolLayerFromJson(const Json* json)
{
    if (!json || !json->is_object())
        return std::nullopt;
    BolLayer layer;
    read(*json, "on", layer.on);
    read(*json, "bols", layer.bols);
    read(*json, "ratio", layer.ratio);
    read(*json, "volume", layer.volume);
    layer.unknownMembers = unknownMembers(*json, kBolLayerMembers);
    return layer;
}

Section sectionFromJson(const Json& json)
{
    Section section;
    read(json, "id", section.id);
    read(json, "name", section.name);
    // valueOf hands over null for a missing rhythm, which rhythmFromJson turns into plain 4/4.
    section.rhythm = rhythmFromJson(valueOf(json, "rhythm"));
    read(json, "bpm", section.bpm);
    read(json, "bpmEnd", section.bpmEnd);
    read(json, "bars", section.bars);
    section.unknownMembers = unknownMembers(json, kSectionMembers);
    // The section is read in full and only then repaired, so the repair sees all its members
    // together.
    return repairSection(std::move(section));
}

DroneSettings droneFromJson(const Json& json)
{
    DroneSettings drone;
    read(json, "kind", drone.kind);
    read(json, "note", drone.note);
    read(json, "volume", drone.volume);
    read(json, "withTala", drone.withTala);
    return drone;
}

Mix mixFromJson(const Json& json)
{
    // Starting from defaultMix keeps the default for every member that is missing or of the wrong
    // type.
    Mix mix = defaultMix;
    read(json, "sound", mix.sound);
    read(json, "polySound", mix.polySound);
    read(json, "volume", mix.volume);
    read(json, "beat", mix.beat);
    read(json, "sub", mix.sub);
    read(json, "poly", mix.poly);
    read(json, "drums", mix.drums);
    read(json, "clicksWithDrums", mix.clicksWithDrums);
    read(json, "sa", mix.sa);
    read(json, "flash", mix.flash);
    read(json, "carnaticBeat", mix.carnaticBeat);
    read(json, "hindustaniBeat", mix.hindustaniBeat);
    // A stored drone replaces the default drone whole.
    if (const Json* drone = member(json, "drone"))
        mix.drone = droneFromJson(*drone);
    return repairMix(std::move(mix));
}

} // namespace

// A null member counts as absent here, as it does for every reader in this file.
bool has(const Json& object, const char* key)
{
    return member(object, key) != nullptr;
}

std::string unknownMembers(const Json& object, std::initializer_list<const char*> known)
{
    if (!object.is_object())
        return {};
    // unknown stays null until the first assignment makes it an object, so a record with no
    // unknown members gives an empty string; so does anything that is not an object.
    Json unknown; // made only when there is something to keep: most records have nothing
    for (const auto& [key, value] : object.items())
        if (std::ranges::none_of(known, [&](const char* name) { return key == name; }))
            unknown[key] = value;
    return unknown.is_null() ? std::string() : writeJson(unknown);
}

void putUnknownMembers(Json& object, const std::string& members)
{
    if (members.empty())
        return;
    // Parsing with exceptions off turns damaged text into a discarded value, which is not an
    // object, so it is dropped instead of throwing.
    const Json unknown = Json::parse(members, nullptr, false);
    if (!unknown.is_object())
        return;
    for (const auto& [key, value] : unknown.items())
        if (!object.contains(key))
            object[key] = value;
}

Json toJson(const Rhythm& rhythm)
{
    Json json = Json::object();
    json["name"] = rhythm.name;
    json["family"] = rhythm.family;
    json["num"] = rhythm.num;
    json["den"] = rhythm.den;
    Json beats = Json::array();
    for (const Beat& beat : rhythm.beats)
        beats.push_back(toJson(beat));
    json["beats"] = std::move(beats);
    // jsonNumber stores a whole swing such as 0 as an integer.
    json["swing"] = jsonNumber(rhythm.swing);
    json["voice"] = rhythm.voice;
    // Absent optional members (taalId, poly, bolLayer) write no key at all.
    putOptional(json, "taalId", rhythm.taalId);
    if (rhythm.poly)
        json["poly"] = toJson(*rhythm.poly);
    if (rhythm.bolLayer)
        json["bolLayer"] = toJson(*rhythm.bolLayer);
    putUnknownMembers(json, rhythm.unknownMembers);
    return json;
}

Json toJson(const Automation& automation)
{
    const TempoTrainer& trainer = automation.trainer;
    const GapTrainer& gap = automation.gap;
    const RandomMute& randomMute = automation.randomMute;
    Json json{{"trainer",
               {{"on", trainer.on},
                {"stepBpm", jsonNumber(trainer.stepBpm)},
                {"everyBars", trainer.everyBars},
                {"maxBpm", jsonNumber(trainer.maxBpm)}}},
              {"gap", {{"on", gap.on}, {"playBars", gap.playBars}, {"muteBars", gap.muteBars}}},
              {"randomMute", {{"on", randomMute.on}, {"percent", jsonNumber(randomMute.percent)}}}};
    // Each sub-object gets its own unknown members back inside it, and the automation's own
    // members go on the outer object.
    putUnknownMembers(json["trainer"], trainer.unknownMembers);
    putUnknownMembers(json["gap"], gap.unknownMembers);
    putUnknownMembers(json["randomMute"], randomMute.unknownMembers);
    putUnknownMembers(json, automation.unknownMembers);
    return json;
}

Json toJson(const Section& section)
{
    Json json = Json::object();
    json["id"] = section.id;
    json["name"] = section.name;
    json["rhythm"] = toJson(section.rhythm);
    json["bpm"] = jsonNumber(section.bpm);
    if (section.bpmEnd)
        json["bpmEnd"] = jsonNumber(*section.bpmEnd);
    json["bars"] = section.bars;
    putUnknownMembers(json, section.unknownMembers);
    return json;
}

Json toJson(const Song& song)
{
    Json json = Json::object();
    json["id"] = song.id;
    json["name"] = song.name;
    Json sections = Json::array();
    for (const Section& section : song.sections)
        sections.push_back(toJson(section));
    json["sections"] = std::move(sections);
    json["countInBars"] = song.countInBars;
    json["loop"] = song.loop;
    json["automation"] = toJson(song.automation);
    putOptional(json, "notes", song.notes);
    putUnknownMembers(json, song.unknownMembers);
    return json;
}

Json toJson(const Setlist& setlist)
{
    Json json{
        {"id", setlist.id}, {"name", setlist.name}, {"songIds", setlist.songIds}, {"autoAdvance", setlist.autoAdvance}};
    putUnknownMembers(json, setlist.unknownMembers);
    return json;
}

Json toJson(const Mix& mix)
{
    // A mix written alone carries no unknown members; toJson(Settings) adds them from Settings.
    return Json{{"sound", mix.sound},
                {"polySound", mix.polySound},
                {"volume", jsonNumber(mix.volume)},
                {"beat", jsonNumber(mix.beat)},
                {"sub", jsonNumber(mix.sub)},
                {"poly", jsonNumber(mix.poly)},
                {"drums", jsonNumber(mix.drums)},
                {"clicksWithDrums", mix.clicksWithDrums},
                {"sa", jsonNumber(mix.sa)},
                {"flash", mix.flash},
                {"carnaticBeat", mix.carnaticBeat},
                {"hindustaniBeat", mix.hindustaniBeat},
                {"drone", toJson(mix.drone)}};
}

Json toJson(const Settings& settings)
{
    Json mix = toJson(settings.mix);
    // The mix's unknown members are added after the mix is built, so they come after the known
    // ones.
    putUnknownMembers(mix, settings.unknownMixMembers);
    Json json{{"mix", std::move(mix)},
              {"rhythm", toJson(settings.rhythm)},
              {"bpm", jsonNumber(settings.bpm)},
              {"automation", toJson(settings.automation)},
              {"countInBars", settings.countInBars},
              {"a4", jsonNumber(settings.a4)},
              {"saHz", jsonNumber(settings.saHz)},
              {"tab", settings.tab}};
    putUnknownMembers(json, settings.unknownMembers);
    return json;
}

Rhythm rhythmFromJson(const Json& json)
{
    // A rhythm that is not an object becomes plain 4/4 at once, without the repair pass.
    if (!json.is_object())
        return buildMeter(4, 4);
    Rhythm rhythm;
    read(json, "name", rhythm.name);
    read(json, "family", rhythm.family);
    read(json, "num", rhythm.num);
    read(json, "den", rhythm.den);
    // Beats past the bound are cut by the repair anyway: they are not read.
    if (const Json* beats = member(json, "beats"); beats && beats->is_array())
        for (const Json& beat : *beats) {
            // Entries that are not objects still count toward the bound and become default beats,
            // so up to the bound the beat count matches the stored array.
            if (rhythm.beats.size() == static_cast<std::size_t>(kMaxBarBeats))
                break;
            rhythm.beats.push_back(beatFromJson(beat));
        }
    read(json, "swing", rhythm.swing);
    read(json, "voice", rhythm.voice);
    read(json, "taalId", rhythm.taalId);
    rhythm.poly = polyFromJson(member(json, "poly"));
    rhythm.bolLayer = bolLayerFromJson(member(json, "bolLayer"));
    rhythm.unknownMembers = unknownMembers(json, kRhythmMembers);
    return repairRhythm(std::move(rhythm));
}

Automation automationFromJson(const Json& json)
{
    Automation automation = defaultAutomation();
    // A present sub-object replaces that part whole, starting from its type's own defaults rather
    // than defaultAutomation's: {"trainer": {"on": true}} takes stepBpm, everyBars and maxBpm from
    // TempoTrainer{}.
    if (const Json* trainer = member(json, "trainer")) {
        automation.trainer = TempoTrainer{};
        read(*trainer, "on", automation.trainer.on);
        read(*trainer, "stepBpm", automation.trainer.stepBpm);
        read(*trainer, "everyBars", automation.trainer.everyBars);
        read(*trainer, "maxBpm", automation.trainer.maxBpm);
        automation.trainer.unknownMembers = unknownMembers(*trainer, kTrainerMembers);
    }
    if (const Json* gap = member(json, "gap")) {
        automation.gap = GapTrainer{};
        read(*gap, "on", automation.gap.on);
        read(*gap, "playBars", automation.gap.playBars);
        read(*gap, "muteBars", automation.gap.muteBars);
        automation.gap.unknownMembers = unknownMembers(*gap, kGapMembers);
    }
    if (const Json* randomMute = member(json, "randomMute")) {
        automation.randomMute = RandomMute{};
        read(*randomMute, "on", automation.randomMute.on);
        read(*randomMute, "percent", automation.randomMute.percent);
        automation.randomMute.unknownMembers = unknownMembers(*randomMute, kRandomMuteMembers);
    }
    automation.unknownMembers = unknownMembers(json, kAutomationMembers);
    return repairAutomation(std::move(automation));
}

Song songFromJson(const Json& json)
{
    Song song;
    read(json, "id", song.id);
    read(json, "name", song.name);
    // Unlike beats, section entries that are not objects are dropped, and a missing or empty list
    // leaves the song with no sections when repairSong sees it.
    if (const Json* sections = member(json, "sections"); sections && sections->is_array())
        for (const Json& section : *sections)
            if (section.is_object())
                song.sections.push_back(sectionFromJson(section));
    read(json, "countInBars", song.countInBars);
    read(json, "loop", song.loop);
    // A missing automation member reads as null, so every part keeps defaultAutomation's values.
    song.automation = automationFromJson(valueOf(json, "automation"));
    read(json, "notes", song.notes);
    song.unknownMembers = unknownMembers(json, kSongMembers);
    return repairSong(std::move(song));
}

// Setlist members that are missing or of the wrong type keep Setlist's defaults, and no repair
// step follows.
Setlist setlistFromJson(const Json& json)
{
    Setlist setlist;
    read(json, "id", setlist.id);
    read(json, "name", setlist.name);
    read(json, "songIds", setlist.songIds);
    read(json, "autoAdvance", setlist.autoAdvance);
    setlist.unknownMembers = unknownMembers(json, kSetlistMembers);
    return setlist;
}

Settings settingsFromJson(const Json& json)
{
    Settings settings;
    settings.mix = mixFromJson(valueOf(json, "mix"));
    // A missing rhythm keeps the Settings default rather than the 4/4 that rhythmFromJson gives
    // for null.
    if (const Json* rhythm = member(json, "rhythm"))
        settings.rhythm = rhythmFromJson(*rhythm);
    read(json, "bpm", settings.bpm);
    settings.automation = automationFromJson(valueOf(json, "automation"));
    read(json, "countInBars", settings.countInBars);
    read(json, "a4", settings.a4);
    read(json, "saHz", settings.saHz);
    read(json, "tab", settings.tab);
    settings.unknownMembers = unknownMembers(json, kSettingsMembers);
    // The mix's unknown members are gathered here from the raw object, since mixFromJson keeps
    // none.
    settings.unknownMixMembers = unknownMembers(valueOf(json, "mix"), kMixMembers);
    return repairSettings(std::move(settings));
}
