/*
 * Tests loadState and saveState, which keep settings, songs and setlists as one JSON text under
 * kStateKey in a KeyValueStore, along with the repair and record_json code they use. A load lays
 * stored settings over the defaults, brings demo content only for a missing list, drops or
 * replaces values of the wrong type, clamps numbers into range, cuts bars beyond the bounds and
 * keeps members it does not know so that the next save writes them back. When stored text cannot
 * be fully read, the load keeps a copy of it under a taktra.v1.damaged- key and gives one notice
 * saying where. Each fixture test gets a fresh store in a temporary folder, and loadFrom stores
 * raw text under kStateKey before loading it.
 */
#include "library/stored_state.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "audio/graph/offline_audio_context.h"
#include "audio/voices/click_voice.h"
#include "audio/voices/tala_beat_voice.h"
#include "library/demo.h"
#include "library/record_json.h"
#include "library/repair.h"
#include "rhythm/meter.h"
#include "support/temp_folder.h"
#include "tala/carnatic.h"
#include "tala/hindustani.h"

namespace {

class StoredStateTest : public TempFolderTest {
protected:
    // The base SetUp runs first because it creates the folder the store's file lives in.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        store = std::make_unique<KeyValueStore>((folder / "taktra.sqlite").string());
    }
    void TearDown() override
    {
        // The store is closed before the base TearDown removes its folder.
        store.reset();
        TempFolderTest::TearDown();
    }

    StoredState loadFrom(const std::string& stored)
    {
        // The text is stored as given, so tests can store things that are not JSON at all.
        store->put(kStateKey, stored);
        return loadState(*store);
    }

    std::unique_ptr<KeyValueStore> store;
};

std::string text(const Json& json)
{
    return writeJson(json);
}

TEST_F(StoredStateTest, FirstStartBringsDefaultsAndDemoContentAndStoresThem)
{
    // An empty store gives the defaults: the metronome tab, 4/4 at 100 bpm with no count-in, one
    // demo song and a setlist pointing at it.
    const StoredState state = loadState(*store);
    EXPECT_EQ(state.settings.tab, "metronome");
    EXPECT_EQ(text(toJson(state.settings.rhythm)), text(toJson(buildMeter(4, 4))));
    EXPECT_EQ(state.settings.bpm, 100);
    EXPECT_EQ(state.settings.countInBars, 0);
    ASSERT_EQ(state.songs.size(), 1u);
    EXPECT_EQ(state.songs[0].name, "Example: rock song map");
    ASSERT_EQ(state.setlists.size(), 1u);
    EXPECT_EQ(state.setlists[0].name, "Example setlist");
    EXPECT_EQ(state.setlists[0].songIds, std::vector<std::string>{state.songs[0].id});

    // Once saved, the stored text holds exactly settings, songs and setlists in that order.
    saveState(*store, state);
    const std::string stored = store->get(kStateKey).value();
    const Json json = Json::parse(stored);
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json.begin().key(), "settings");
    EXPECT_EQ(std::next(json.begin()).key(), "songs");
    EXPECT_EQ(std::next(json.begin(), 2).key(), "setlists");
    EXPECT_EQ(stored, json.dump()); // compact: no blank or line break between members
}

TEST_F(StoredStateTest, DemoContentComesOnlyForAMissingList)
{
    // An empty songs list stays empty, while the missing setlists member brings the demo setlist.
    StoredState noSongs = loadFrom(R"({"songs":[]})");
    EXPECT_TRUE(noSongs.songs.empty());
    EXPECT_EQ(noSongs.setlists.size(), 1u);

    // A null songs member counts as missing and brings the demo song; the empty setlists list
    // stays empty.
    StoredState noMember = loadFrom(R"({"setlists":[],"songs":null})");
    ASSERT_EQ(noMember.songs.size(), 1u);
    EXPECT_EQ(noMember.songs[0].id, "demo-rock");
    EXPECT_TRUE(noMember.setlists.empty());
}

TEST_F(StoredStateTest, NothingReadableStoredStartsFresh)
{
    // Empty text, broken JSON, a number, a string, an array, null and cut-off text all start from
    // defaults and demo content.
    for (const char* stored : {"", "not json {", "42", "\"text\"", "[1,2]", "null", "{\"settings\":"}) {
        SCOPED_TRACE(stored);
        const StoredState state = loadFrom(stored);
        EXPECT_EQ(state.settings.bpm, 100);
        EXPECT_EQ(state.songs.size(), 1u);
        EXPECT_EQ(state.setlists.size(), 1u);
    }
}

TEST_F(StoredStateTest, SettingsAreLaidOverTheDefaultsOneLevelAndTwoMembersDeeper)
{
    const Settings defaults;

    // Only bpm is stored, so mix and tab keep their defaults.
    const Settings tempoOnly = loadFrom(R"({"settings":{"bpm":90}})").settings;
    EXPECT_EQ(tempoOnly.bpm, 90);
    EXPECT_EQ(text(toJson(tempoOnly.mix)), text(toJson(defaults.mix)));
    EXPECT_EQ(tempoOnly.tab, "metronome");

    // A mix holding only volume keeps every other member of defaultMix.
    const Mix mix = loadFrom(R"({"settings":{"mix":{"volume":0.5}}})").settings.mix;
    Mix expectedMix = defaultMix;
    expectedMix.volume = 0.5;
    EXPECT_EQ(text(toJson(mix)), text(toJson(expectedMix)));

    // A stored drone replaces the default drone whole: the members it lacks are the drone's own.
    const DroneSettings drone = loadFrom(R"({"settings":{"mix":{"drone":{"kind":"tanpura"}}}})").settings.mix.drone;
    EXPECT_EQ(drone.kind, "tanpura");
    EXPECT_EQ(drone.note, "pa");
    EXPECT_EQ(drone.volume, 0.35);

    const Automation automation =
        loadFrom(R"({"settings":{"automation":{"trainer":{"on":true}}}})").settings.automation;
    EXPECT_TRUE(automation.trainer.on);
    EXPECT_EQ(automation.trainer.stepBpm, 4); // a trainer stored without a step takes the record's own
    // The gap and randomMute records, absent from the stored automation, keep their defaults.
    EXPECT_FALSE(automation.gap.on);
    EXPECT_EQ(automation.gap.playBars, 3);
    EXPECT_FALSE(automation.randomMute.on);
    EXPECT_EQ(automation.randomMute.percent, 20);
}

TEST_F(StoredStateTest, DamagedValuesAreRepairedNotFatal)
{
    // Every part of this state is damaged in some way; the expectations trace how each is
    // repaired.
    const StoredState state = loadFrom(R"({
        "settings": {"rhythm": null, "bpm": "fast", "countInBars": 1e300, "tab": "nowhere",
                     "mix": {"volume": 7, "sa": -1, "drone": {"kind": 3, "note": "sa"}}},
        "songs": [1, "song", {"name": "Damaged", "countInBars": -2, "sections": [
            {"rhythm": null, "bpm": 1e300},
            {"rhythm": {"beats": [], "num": 3, "den": 4}, "bars": 5000},
            7]}],
        "setlists": {"id": "not a list"}})");
    EXPECT_EQ(state.settings.rhythm.name, "4/4");
    EXPECT_EQ(state.settings.bpm, 100);
    // countInBars 1e300 is clamped to 4, and a bpm of "fast" falls back to 100.
    EXPECT_EQ(state.settings.countInBars, 4);
    EXPECT_EQ(state.settings.tab, "nowhere"); // shown as no screen, not lost
    // Volume 7 is clamped to 1 and sa -1 rises to 20; a drone kind of 3 becomes off, and the
    // drone's note reads pa, not the stored sa.
    EXPECT_EQ(state.settings.mix.volume, 1);
    EXPECT_EQ(state.settings.mix.sa, 20);
    EXPECT_EQ(state.settings.mix.drone.kind, "off");
    EXPECT_EQ(state.settings.mix.drone.note, "pa");

    // The songs 1 and "song" are not records and are dropped, as is the section 7.
    ASSERT_EQ(state.songs.size(), 1u);
    const Song& song = state.songs[0];
    EXPECT_EQ(song.name, "Damaged");
    EXPECT_EQ(song.id.size(), 8u); // a fresh id for a song stored without one
    // A count-in of -2 rises to 0.
    EXPECT_EQ(song.countInBars, 0);
    ASSERT_EQ(song.sections.size(), 2u);
    EXPECT_EQ(song.sections[0].rhythm.name, "4/4");
    // bpm 1e300 is clamped to 600, and 5000 bars fall to 999.
    EXPECT_EQ(song.sections[0].bpm, 600);
    EXPECT_EQ(song.sections[1].rhythm.beats.size(), 3u); // the 3/4 meter stands in for no beats
    EXPECT_EQ(song.sections[1].bars, 999);
    EXPECT_NE(song.sections[0].id, song.sections[1].id);
    EXPECT_EQ(state.setlists.size(), 1u); // not a list: as if never stored
}

TEST_F(StoredStateTest, WhatIsSavedLoadsBackTheSame)
{
    // Every member is set away from its default, including a 7/8 carnatic rhythm grouped 3+2+2
    // with poly and bol layers, no notes, and a setlist with a dangling id and a repeated one.
    StoredState state;
    state.settings.bpm = 87.5;
    state.settings.tab = "tala";
    state.settings.mix.sa = 146.83;
    state.settings.mix.drone = {"shruti", "ni", 0.2, false};
    state.settings.automation.gap = {true, 2, 2};
    Rhythm tala = buildMeter(7, 8, std::vector<int>{3, 2, 2}, "group");
    tala.family = "carnatic";
    tala.voice = "mridangam";
    tala.taalId = "c:rupaka";
    tala.swing = 0.33;
    tala.beats[0].sign = "I3";
    tala.beats[0].kriya = "clap";
    tala.beats[0].bols = std::vector<std::string>{"Ta", "-", "Ki"};
    tala.poly = Polyrhythm{"poly", true, 5, 0.7};
    tala.bolLayer = BolLayer{"bols", true, {"Dha", "-", "Na"}, 1.5, 0.9};
    Song song = demoSongs()[0];
    song.sections[1].rhythm = tala;
    song.notes.reset();
    song.automation.trainer = {true, -2.5, 3, 180};
    state.songs = {song};
    state.setlists = {Setlist{"set1", "", {song.id, "gone", song.id}, true}};

    saveState(*store, state);
    const StoredState loaded = loadState(*store);
    EXPECT_EQ(text(toJson(loaded.settings)), text(toJson(state.settings)));
    ASSERT_EQ(loaded.songs.size(), 1u);
    EXPECT_EQ(text(toJson(loaded.songs[0])), text(toJson(song)));
    ASSERT_EQ(loaded.setlists.size(), 1u);
    // The stored setlist keeps its "gone" id and its repeated song id, unlike a song file import.
    EXPECT_EQ(text(toJson(loaded.setlists[0])), text(toJson(state.setlists[0])));
}

// The keys of every copy kept beside the state.
std::vector<std::string> keptCopies(const std::string& storePath)
{
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    // Opened read-only, so listing the copies never writes to the store under test.
    sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // LIKE matches every key that begins with taktra.v1.damaged-.
    sqlite3_prepare_v2(db, "SELECT key FROM kv WHERE key LIKE 'taktra.v1.damaged-%'", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

std::string songsText(int count, const std::string& oneName)
{
    // The 151st song is named by a marker, replaced afterwards: the JSON writer would mend bad bytes.
    Json songs = Json::array();
    for (int i = 0; i < count; ++i) {
        Song song;
        song.id = "s";
        song.id += std::to_string(i);
        song.name = i == 150 ? "@NAME@" : "Song";
        songs.push_back(toJson(song));
    }
    const std::string text = writeJson(Json{{"songs", songs}});
    const std::size_t at = text.find("@NAME@");
    // The offset of 6 skips the six characters of @NAME@; oneName is spliced in raw, so bytes that
    // are not UTF-8 reach the store unchanged.
    return text.substr(0, at) + oneName + text.substr(at + 6);
}

TEST_F(StoredStateTest, ValuesThatCannotBeReadAreKeptAsACopyAndTold)
{
    // Bad bytes keep all 300 songs and give a characters notice, unreadable text or a non-object
    // starts afresh with one demo song, a part of the wrong type is left out with its own notice,
    // and whole or empty text gives no notice at all.
    const struct {
        std::string name;
        std::string stored;
        std::size_t songs;
        const char* notice; // the start of the notice; empty: nothing told, no copy
    } cases[] = {
        {"one byte of one name not UTF-8", songsText(300, "Bad \xff byte"), 300,
         "Some characters of the saved songs or settings could not be read"},
        {"a cut-off multibyte character", songsText(300, "R\xC4"), 300, "Some characters"},
        {"not JSON", "{\"songs\":[{\"name\":", 1,
         "The saved songs and settings could not be read; Taktra started afresh."},
        {"JSON but not an object", "[1,2]", 1, "The saved songs and settings could not be read"},
        {"a song that is not a record", R"({"songs":[{"name":"kept"},7]})", 1,
         "Some saved songs or settings could not be read and were left out."},
        {"songs that are not a list", R"({"songs":{"name":"x"}})", 1, "Some saved songs"},
        {"settings that are not a record", R"({"settings":[100],"songs":[]})", 0, "Some saved songs"},
        {"a whole state", songsText(300, "Fine ✓"), 300, ""},
        {"nothing stored", "", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from earlier cases are emptied, since below only a non-empty copy counts.
        for (const std::string& key : keptCopies(store->path()))
            store->put(key, ""); // forget earlier copies
        std::vector<std::string> notices;
        store->put(kStateKey, c.stored);
        const StoredState state = loadState(*store, &notices);
        EXPECT_EQ(state.songs.size(), c.songs);
        if (std::string(c.notice).empty()) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices[0].starts_with(c.notice)) << notices[0];
        // The copy holds the stored bytes as they were, and the notice says where it is.
        std::vector<std::string> copies;
        for (const std::string& key : keptCopies(store->path()))
            if (!store->get(key)->empty())
                copies.push_back(key);
        // Exactly one non-empty copy per case, holding the stored text byte for byte.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(store->get(copies[0]), c.stored);
        // The notice must name the store's path and the copy's key, followed by a full stop.
        EXPECT_NE(notices[0].find(store->path() + " under the key " + copies[0] + "."), std::string::npos)
            << notices[0];
    }
}

TEST_F(StoredStateTest, BadBytesAreReadAsReplacementCharactersAndTheOtherSongsStay)
{
    // Each bad byte reads as U+FFFD, so two bad bytes give two replacement characters, and the
    // song after it keeps its name.
    const StoredState state = loadFrom(songsText(300, "Bad \xff\xfe byte"));
    ASSERT_EQ(state.songs.size(), 300u);
    EXPECT_EQ(state.songs[150].name, "Bad \uFFFD\uFFFD byte");
    EXPECT_EQ(state.songs[151].name, "Song");
}

TEST_F(StoredStateTest, EverySoundOfTheMixIsOneThatPlays)
{
    // Each case stores one sound of the mix; a sound that member knows is kept, and any other
    // becomes that member's default.
    const struct {
        const char* member;
        const char* stored;
        std::string Mix::*field;
        const char* repaired;
    } cases[] = {
        {"sound", "gong", &Mix::sound, "wood"},
        {"sound", "cowbell", &Mix::sound, "cowbell"},
        {"polySound", "", &Mix::polySound, "clave"},
        {"carnaticBeat", "tabla", &Mix::carnaticBeat, "talam"}, // a Hindustani instrument
        {"carnaticBeat", "ghatam", &Mix::carnaticBeat, "ghatam"},
        {"hindustaniBeat", "f99", &Mix::hindustaniBeat, "tabla"},
        {"hindustaniBeat", "dholak", &Mix::hindustaniBeat, "dholak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.stored);
        const Mix mix = loadFrom(writeJson(Json{{"settings", {{"mix", {{c.member, c.stored}}}}}})).settings.mix;
        EXPECT_EQ(mix.*c.field, c.repaired);
    }

    // What the metronome clicks with after loading an unknown sound is heard.
    const Mix mix = loadFrom(R"({"settings":{"mix":{"sound":"gong","polySound":"x"}}})").settings.mix;
    for (const std::string& sound : {mix.sound, mix.polySound}) {
        OfflineAudioContext ctx(48000);
        // Renders 4800 samples at 48 kHz, a tenth of a second, and needs a peak above 0.01, so the
        // repaired sound really plays.
        playClick(ctx, ctx.destination(), sound, 0.01, kStrong, 1);
        const std::vector<float> samples = ctx.render(4800);
        EXPECT_GT(*std::ranges::max_element(samples), 0.01f) << sound;
    }
}

TEST(Repair, GroupsRiseAndOnlyKnownKriyasStay)
{
    // Builds a meter with one beat for each entry and gives each beat that group.
    const auto beats = [](std::vector<std::optional<int>> groups) {
        Rhythm rhythm = buildMeter(static_cast<int>(groups.size()), 4);
        for (std::size_t i = 0; i < groups.size(); ++i)
            rhythm.beats[i].group = groups[i];
        return rhythm;
    };
    const auto groupsOf = [](const Rhythm& rhythm) {
        std::vector<std::optional<int>> groups;
        for (const Beat& beat : rhythm.beats)
            groups.push_back(beat.group);
        return groups;
    };
    using Groups = std::vector<std::optional<int>>;
    // Groups never fall: a lost group takes the previous beat's, a lost first group becomes 0, a
    // lower group rises to the one before it, and beats without any groups stay as they are.
    const struct {
        const char* name;
        Groups stored;
        Groups repaired;
    } cases[] = {
        {"a lost group in the middle", {0, 0, 1, std::nullopt, 2, 2}, {0, 0, 1, 1, 2, 2}},
        {"a lost first group", {std::nullopt, 0, 1}, {0, 0, 1}},
        {"a falling group", {0, 2, 1, 3}, {0, 2, 2, 3}},
        {"no groups at all", {std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groupsOf(repairRhythm(beats(c.stored))), c.repaired);
    }
    // Read from a store or a file, a group of the wrong type is a lost group.
    const Rhythm read = rhythmFromJson(Json::parse(R"({"beats":[{"group":0},{"group":1},{"group":"1"},{"group":2}]})"));
    EXPECT_EQ(groupsOf(read), (Groups{0, 1, 1, 2}));

    Rhythm marks = buildMeter(4, 4);
    // Kriyas are matched case-sensitively: clap and f8 are kept, while f99 and Clap are removed.
    const char* stored[] = {"clap", "f99", "f8", "Clap"};
    for (int i = 0; i < 4; ++i)
        marks.beats[i].kriya = stored[i];
    const Rhythm repaired = repairRhythm(marks);
    EXPECT_EQ(repaired.beats[0].kriya, "clap");
    EXPECT_FALSE(repaired.beats[1].kriya);
    EXPECT_EQ(repaired.beats[2].kriya, "f8");
    EXPECT_FALSE(repaired.beats[3].kriya);
}

TEST(Repair, EveryTalaTheBuildersMakeIsWithinTheBarBounds)
{
    std::size_t largest = 0;
    // Each built tala must pass through repairRhythm with unchanged JSON, and the largest beat
    // count seen is kept.
    const auto unchanged = [&](const Rhythm& rhythm) {
        largest = std::max(largest, rhythm.beats.size());
        EXPECT_EQ(writeJson(toJson(repairRhythm(rhythm))), writeJson(toJson(rhythm))) << rhythm.name;
    };
    // Covers every suladi tala in every nadai at kalai 1 and 2, every chapu tala, and every taal
    // in every layakari.
    for (const SuladiCombination& combination : listSuladiTalas())
        for (const Nadai& nadai : nadais())
            for (int kalai : {1, 2})
                unchanged(buildSuladiTala(combination.tala, combination.jati, {nadai.n, kalai, true}));
    for (const ChapuTala& chapu : chapuTalas())
        unchanged(buildChapuTala(chapu, true));
    for (const Taal& taal : taals())
        for (const Layakari& layakari : layakaris())
            unchanged(*buildHindustaniTala(taal, {true, layakari.id}).rhythm);
    EXPECT_EQ(largest, 58u); // two kaḷai of a 29-akṣara Dhruva
}

TEST_F(StoredStateTest, AStoredBarBeyondTheBoundsIsCutDown)
{
    // 200000 beats of 64 subdivisions each, placed in both the settings rhythm and a song section.
    Json beats = Json::array();
    for (int i = 0; i < 200000; ++i)
        beats.push_back({{"units", 1}, {"subs", 64}});
    const StoredState state =
        loadFrom(writeJson(Json{{"settings", {{"rhythm", {{"beats", beats}}}}},
                                {"songs", {{{"name", "Long"}, {"sections", {{{"rhythm", {{"beats", beats}}}}}}}}}}));
    // Each beat counts 64 toward kMaxBarEvents, so the event bound decides how many beats stay in
    // both places.
    EXPECT_EQ(state.settings.rhythm.beats.size(), static_cast<std::size_t>(kMaxBarEvents / 64));
    EXPECT_EQ(state.songs[0].sections[0].rhythm.beats.size(), static_cast<std::size_t>(kMaxBarEvents / 64));
}

TEST_F(StoredStateTest, MembersOfANewerVersionAreKeptThroughLoadAndSave)
{
    // Unknown members at every level, plus a top-level library member, must survive one load and
    // save.
    const std::string stored =
        R"({"settings":{"bpm":90,"metronomeSkin":"dark","mix":{"volume":0.5,"reverb":0.2}},)"
        R"("songs":[{"id":"a","name":"A","sections":[{"id":"s","rhythm":{"name":"x","beats":[)"
        R"({"units":1,"light":"red"}],"feel":"shuffle","poly":{"on":true,"accent":2}},"lyrics":"la"}],)"
        R"("automation":{"trainer":{"on":true,"curve":"log"},"coach":1},"rating":5}],)"
        R"("setlists":[{"id":"l","songIds":["a"],"venue":"Hall"}],"library":{"sort":"name"}})";
    saveState(*store, loadFrom(stored));
    const Json saved = Json::parse(store->get(kStateKey).value());
    EXPECT_EQ(saved["settings"]["metronomeSkin"], "dark");
    EXPECT_EQ(saved["settings"]["mix"]["reverb"], 0.2);
    EXPECT_EQ(saved["settings"]["mix"]["volume"], 0.5);
    EXPECT_EQ(saved["songs"][0]["rating"], 5);
    EXPECT_EQ(saved["songs"][0]["sections"][0]["lyrics"], "la");
    EXPECT_EQ(saved["songs"][0]["sections"][0]["rhythm"]["feel"], "shuffle");
    EXPECT_EQ(saved["songs"][0]["sections"][0]["rhythm"]["beats"][0]["light"], "red");
    EXPECT_EQ(saved["songs"][0]["sections"][0]["rhythm"]["poly"]["accent"], 2);
    EXPECT_EQ(saved["songs"][0]["automation"]["trainer"]["curve"], "log");
    EXPECT_EQ(saved["songs"][0]["automation"]["coach"], 1);
    EXPECT_EQ(saved["setlists"][0]["venue"], "Hall");
    EXPECT_EQ(saved["library"], (Json{{"sort", "name"}}));
    // A newer member never replaces one this version writes.
    EXPECT_EQ(saved["settings"]["bpm"], 90);
}

TEST(RecordJson, WritesWholeNumbersWithoutAFractionAndLeavesAbsentMembersOut)
{
    Section section;
    section.id = "s";
    section.rhythm = buildMeter(1, 4);
    section.bpm = 120.0;
    section.bars = 2;
    // 120.0 is written as 120, and the unset bpmEnd is left out.
    EXPECT_EQ(text(toJson(section)),
              R"({"id":"s","name":"","rhythm":{"name":"1/4","family":"western","num":1,"den":4,)"
              R"("beats":[{"units":1,"subs":1,"accent":3,"group":0}],"swing":0,"voice":"click"},"bpm":120,"bars":2})");
    section.bpm = 0.1 + 0.2; // shortest text that reads back the same
    section.bpmEnd = 1e300;
    const std::string written = text(toJson(section));
    // 1e300 is written in exponent form as 1e+300.
    EXPECT_NE(written.find("\"bpm\":0.30000000000000004,\"bpmEnd\":1e+300,"), std::string::npos) << written;
    // A setlist writes id, name, songIds and autoAdvance in that order and keeps its duplicate
    // ids.
    EXPECT_EQ(text(toJson(Setlist{"a", "", {"x", "x"}, true})),
              R"({"id":"a","name":"","songIds":["x","x"],"autoAdvance":true})");
}

TEST(RecordJson, ReadsIntegersAndDecimalsForEveryNumber)
{
    // Whole numbers written with a fraction, such as 4.0 and 2.0, are read into integer members,
    // while bpm keeps 96.5.
    const Song song = songFromJson(Json::parse(
        R"({"sections":[{"bpm":96.5,"bars":4.0,"rhythm":{"num":3.0,"den":4,"beats":[{"units":2.0,"subs":3,"accent":2.0}]}}],
            "countInBars":2.0})"));
    ASSERT_EQ(song.sections.size(), 1u);
    EXPECT_EQ(song.sections[0].bpm, 96.5);
    EXPECT_EQ(song.sections[0].bars, 4);
    EXPECT_EQ(song.sections[0].rhythm.num, 3);
    EXPECT_EQ(song.sections[0].rhythm.beats[0].units, 2);
    EXPECT_EQ(song.countInBars, 2);
}

} // namespace
