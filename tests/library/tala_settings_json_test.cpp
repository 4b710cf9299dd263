/*
 * Checks that tala settings are stored as JSON text under talaSettingsKey in a KeyValueStore and
 * read back. With nothing stored, loading gives TalaSettings{}. A partial record overrides only
 * the members it names. A saved record loads back equal. Damaged text or mistyped members fall
 * back to defaults, and an out-of-range bpm is clamped. Each test gets a fresh SQLite file in its
 * own temporary folder.
 */
#include "library/tala_settings_json.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "library/store/key_value_store.h"

namespace {

// folder must be declared before store, because members are built in declaration order and store's
// initializer reads folder's path; store is then destroyed before the folder is removed.
class TalaSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    KeyValueStore store{folder.filePath("store.sqlite").toStdString()};
};

TEST_F(TalaSettingsStoreTest, NothingStoredGivesTheDefaults)
{
    const TalaSettings settings = loadTalaSettings(store);
    EXPECT_EQ(settings, TalaSettings{});
    EXPECT_EQ(settings.family, "carnatic");
    EXPECT_EQ(settings.cTala, "triputa");
    EXPECT_EQ(settings.jati, "chatusra");
    EXPECT_EQ(settings.nadai, 4);
    EXPECT_EQ(settings.kalai, 1);
    EXPECT_TRUE(settings.solkattu);
    EXPECT_EQ(settings.bpm, 70);
}

TEST_F(TalaSettingsStoreTest, StoredMembersWinAndTheRestAreDefaults)
{
    // put returns a false value when the write succeeds, so ASSERT_FALSE ends the test if the
    // write failed.
    ASSERT_FALSE(store.put(talaSettingsKey, R"({"family":"hindustani"})"));
    const TalaSettings settings = loadTalaSettings(store);
    EXPECT_EQ(settings.family, "hindustani");
    EXPECT_EQ(settings.hTaal, "teentaal");
    EXPECT_EQ(settings.bpm, 70);
    // Only family was stored, so hTaal keeps its default "teentaal", and rhythmFromTalaSettings
    // turns that into the rhythm named Tīntāl.
    EXPECT_EQ(rhythmFromTalaSettings(settings).name, "Tīntāl");
}

TEST_F(TalaSettingsStoreTest, SavedSettingsComeBackWhole)
{
    // A bpm of 412.5 is fractional but inside the clamp range, so it checks that fractions survive
    // the save and load.
    const TalaSettings saved{.family = "hindustani",
                             .cTala = "misra-chapu",
                             .jati = "khanda",
                             .nadai = 7,
                             .kalai = 2,
                             .solkattu = false,
                             .hTaal = "ektaal",
                             .layakari = "dugun",
                             .theka = false,
                             .altGrouping = true,
                             .bpm = 412.5};
    saveTalaSettings(store, saved);
    EXPECT_EQ(loadTalaSettings(store), saved);
}

TEST_F(TalaSettingsStoreTest, DamagedRecordsAreRepairedQuietly)
{
    struct Case {
        const char* text;
        TalaSettings expected;
    };
    // Whole-record failures (not JSON, or an array) give all defaults. Each mistyped member
    // (string bpm, fractional nadai, numeric solkattu or cTala) is dropped on its own. bpm is
    // clamped, so 9000 becomes 600 and 3.04 becomes 10. The unknown key "future" is ignored.
    const Case cases[] = {
        {"not json {", {}},
        {"[1, 2]", {}},
        {R"({"bpm":"fast","nadai":4.5,"solkattu":1,"cTala":7})", {}},
        {R"({"bpm":9000})", {.bpm = 600}},
        {R"({"bpm":3.04,"future":{"x":1}})", {.bpm = 10}},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same key, so one case's record cannot leak into the next.
        ASSERT_FALSE(store.put(talaSettingsKey, c.text));
        EXPECT_EQ(loadTalaSettings(store), c.expected) << c.text;
    }
}

} // namespace
