/*
 * Checks that tuner settings round-trip as JSON under tunerSettingsKey. Saving writes members in a
 * fixed order and whole numbers without a fraction. Loading keeps known values and fills the rest
 * from TunerSettings{}. It also checks the lookups that turn stored strings into a tuning row, a
 * TrackerMode and a svara name.
 */
#include "library/tuner_settings_json.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "library/store/key_value_store.h"

namespace {

// Same fixture shape as the tala tests: folder precedes store so its path exists when the store
// opens.
class TunerSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    KeyValueStore store{folder.filePath("store.sqlite").toStdString()};
};

TEST_F(TunerSettingsStoreTest, NothingStoredGivesTheDefaults)
{
    const TunerSettings settings = loadTunerSettings(store);
    EXPECT_EQ(settings, TunerSettings{});
    EXPECT_EQ(settings.mode, "note");
    EXPECT_EQ(settings.tuning, "chromatic");
    EXPECT_EQ(settings.a4, 440);
    EXPECT_EQ(settings.svaraStyle, "carnatic");
    EXPECT_EQ(settings.device, "");
}

// The exact stored string pins both the member order and that a4 = 442 is written as 442 rather
// than 442.0.
TEST_F(TunerSettingsStoreTest, SavedSettingsComeBackWholeWithWholeNumbersWrittenPlain)
{
    const TunerSettings saved{
        .mode = "strike", .tuning = "tanpura-ma", .a4 = 442, .svaraStyle = "hindustani", .device = "ALSA: USB mic"};
    saveTunerSettings(store, saved);
    EXPECT_EQ(loadTunerSettings(store), saved);
    EXPECT_EQ(store.get(tunerSettingsKey).value_or(""),
              R"({"mode":"strike","tuning":"tanpura-ma","a4":442,"svaraStyle":"hindustani","device":"ALSA: USB mic"})");
}

TEST_F(TunerSettingsStoreTest, StoredMembersWinAndDamagedOnesAreRepairedQuietly)
{
    struct Case {
        const char* text;
        TunerSettings expected;
    };
    // mode "chord", any tuning string (even empty) and a fractional a4 are kept. An unlisted mode
    // or svaraStyle, or any value of the wrong type, falls back to its default. a4 is clamped to
    // 415..466: 0 and -3 become 415, and 1e300 becomes 466.
    const Case cases[] = {
        {"not json {", {}},
        {"[1, 2]", {}},
        {R"({"mode":"chord"})", {.mode = "chord"}},
        // An unknown tuning is kept as it is; the screen shows Chromatic for it.
        {R"({"tuning":"lute","device":""})", {.tuning = "lute"}},
        {R"({"tuning":""})", {.tuning = ""}},
        {R"({"a4":430.5,"svaraStyle":"hindustani"})", {.a4 = 430.5, .svaraStyle = "hindustani"}},
        {R"({"mode":"drone","svaraStyle":"western","a4":"440"})", {}},
        {R"({"mode":3,"tuning":null,"device":7})", {}},
        {R"({"a4":0})", {.a4 = 415}},
        {R"({"a4":-3})", {.a4 = 415}},
        {R"({"a4":1e300})", {.a4 = 466}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(store.put(tunerSettingsKey, c.text));
        EXPECT_EQ(loadTunerSettings(store), c.expected) << c.text;
    }
}

// An unknown tuning id resolves to the chromatic row, matching how a kept "lute" is shown. Index 7
// gives a different svara name for each style.
TEST(TunerSettings, ChosenRowsAndNames)
{
    EXPECT_EQ(chosenTuning({.tuning = "gtr-std"}).name, "Standard E A D G B E");
    EXPECT_EQ(chosenTuning({.tuning = "lute"}).id, "chromatic");
    EXPECT_EQ(trackerMode({.mode = "chord"}), TrackerMode::Chord);
    EXPECT_EQ(trackerMode({.mode = "strike"}), TrackerMode::Strike);
    EXPECT_EQ(trackerMode({.mode = "note"}), TrackerMode::Note);
    EXPECT_EQ(svaraName({}, 7), "Pañcamam");
    EXPECT_EQ(svaraName({.svaraStyle = "hindustani"}, 7), "Pa");
}

} // namespace
