#include "library/stored_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "library/demo.h"
#include "library/record_json.h"
#include "rhythm/meter.h"
#include "support/temp_folder.h"

namespace {

class StoredStateTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        store = std::make_unique<KeyValueStore>((folder / "taktra.sqlite").string());
    }
    void TearDown() override
    {
        store.reset();
        TempFolderTest::TearDown();
    }

    StoredState loadFrom(const std::string& stored)
    {
        store->put(kStateKey, stored);
        return loadState(*store);
    }

    std::unique_ptr<KeyValueStore> store;
};

std::string text(const Json& json) { return writeJson(json); }

TEST_F(StoredStateTest, FirstStartBringsDefaultsAndDemoContentAndStoresThem)
{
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

    saveState(*store, state);
    const std::string stored = store->get(kStateKey).value();
    const Json json = Json::parse(stored);
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json.begin().key(), "settings");
    EXPECT_EQ(std::next(json.begin()).key(), "songs");
    EXPECT_EQ(std::next(json.begin(), 2).key(), "setlists");
    EXPECT_EQ(stored, json.dump());   // compact: no blank or line break between members
}

TEST_F(StoredStateTest, DemoContentComesOnlyForAMissingList)
{
    StoredState noSongs = loadFrom(R"({"songs":[]})");
    EXPECT_TRUE(noSongs.songs.empty());
    EXPECT_EQ(noSongs.setlists.size(), 1u);

    StoredState noMember = loadFrom(R"({"setlists":[],"songs":null})");
    ASSERT_EQ(noMember.songs.size(), 1u);
    EXPECT_EQ(noMember.songs[0].id, "demo-rock");
    EXPECT_TRUE(noMember.setlists.empty());
}

TEST_F(StoredStateTest, NothingReadableStoredStartsFresh)
{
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

    const Settings tempoOnly = loadFrom(R"({"settings":{"bpm":90}})").settings;
    EXPECT_EQ(tempoOnly.bpm, 90);
    EXPECT_EQ(text(toJson(tempoOnly.mix)), text(toJson(defaults.mix)));
    EXPECT_EQ(tempoOnly.tab, "metronome");

    const Mix mix = loadFrom(R"({"settings":{"mix":{"volume":0.5}}})").settings.mix;
    Mix expectedMix = defaultMix;
    expectedMix.volume = 0.5;
    EXPECT_EQ(text(toJson(mix)), text(toJson(expectedMix)));

    // A stored drone replaces the default drone whole: the members it lacks are the drone's own.
    const DroneSettings drone = loadFrom(R"({"settings":{"mix":{"drone":{"kind":"tanpura"}}}})").settings.mix.drone;
    EXPECT_EQ(drone.kind, "tanpura");
    EXPECT_EQ(drone.note, "pa");
    EXPECT_EQ(drone.volume, 0.35);

    const Automation automation = loadFrom(R"({"settings":{"automation":{"trainer":{"on":true}}}})").settings.automation;
    EXPECT_TRUE(automation.trainer.on);
    EXPECT_EQ(automation.trainer.stepBpm, 4);   // a trainer stored without a step takes the record's own
    EXPECT_FALSE(automation.gap.on);
    EXPECT_EQ(automation.gap.playBars, 3);
    EXPECT_FALSE(automation.randomMute.on);
    EXPECT_EQ(automation.randomMute.percent, 20);
}

TEST_F(StoredStateTest, DamagedValuesAreRepairedNotFatal)
{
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
    EXPECT_EQ(state.settings.countInBars, 4);
    EXPECT_EQ(state.settings.tab, "nowhere");  // shown as no screen, not lost
    EXPECT_EQ(state.settings.mix.volume, 1);
    EXPECT_EQ(state.settings.mix.sa, 20);
    EXPECT_EQ(state.settings.mix.drone.kind, "off");
    EXPECT_EQ(state.settings.mix.drone.note, "pa");

    ASSERT_EQ(state.songs.size(), 1u);
    const Song& song = state.songs[0];
    EXPECT_EQ(song.name, "Damaged");
    EXPECT_EQ(song.id.size(), 8u);   // a fresh id for a song stored without one
    EXPECT_EQ(song.countInBars, 0);
    ASSERT_EQ(song.sections.size(), 2u);
    EXPECT_EQ(song.sections[0].rhythm.name, "4/4");
    EXPECT_EQ(song.sections[0].bpm, 600);
    EXPECT_EQ(song.sections[1].rhythm.beats.size(), 3u);   // the 3/4 meter stands in for no beats
    EXPECT_EQ(song.sections[1].bars, 999);
    EXPECT_NE(song.sections[0].id, song.sections[1].id);
    EXPECT_EQ(state.setlists.size(), 1u);   // not a list: as if never stored
}

TEST_F(StoredStateTest, WhatIsSavedLoadsBackTheSame)
{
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
    EXPECT_EQ(text(toJson(loaded.setlists[0])), text(toJson(state.setlists[0])));
}

TEST(RecordJson, WritesWholeNumbersWithoutAFractionAndLeavesAbsentMembersOut)
{
    Section section;
    section.id = "s";
    section.rhythm = buildMeter(1, 4);
    section.bpm = 120.0;
    section.bars = 2;
    EXPECT_EQ(text(toJson(section)),
              R"({"id":"s","name":"","rhythm":{"name":"1/4","family":"western","num":1,"den":4,)"
              R"("beats":[{"units":1,"subs":1,"accent":3,"group":0}],"swing":0,"voice":"click"},"bpm":120,"bars":2})");
    section.bpm = 0.1 + 0.2;   // shortest text that reads back the same
    section.bpmEnd = 1e300;
    const std::string written = text(toJson(section));
    EXPECT_NE(written.find("\"bpm\":0.30000000000000004,\"bpmEnd\":1e+300,"), std::string::npos) << written;
    EXPECT_EQ(text(toJson(Setlist{"a", "", {"x", "x"}, true})),
              R"({"id":"a","name":"","songIds":["x","x"],"autoAdvance":true})");
}

TEST(RecordJson, ReadsIntegersAndDecimalsForEveryNumber)
{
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
