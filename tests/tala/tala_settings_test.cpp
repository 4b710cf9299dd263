/*
 * Checks that rhythmFromTalaSettings builds the tala chosen in TalaSettings and passes its
 * switches on. When the chosen id is unknown, it falls back to Ādi tāḷam or Tīntāl. Default
 * settings give Ādi in kaḷai 1 with solkattu syllables.
 */
#include "tala/tala_settings.h"

#include <gtest/gtest.h>

namespace {

struct BuildCase {
    TalaSettings settings;
    std::string name;
    int units;
};

TEST(RhythmFromTalaSettings, BuildsTheChosenTalaOrFallsBack)
{
    // A chāpu id in cTala builds that chāpu, and its 7 units are not doubled by kaḷai 2.
    const BuildCase cases[] = {
        {{}, "Ādi tāḷam", 8},
        {{.kalai = 2}, "Ādi tāḷam", 16},
        {{.cTala = "dhruva", .jati = "tisra"}, "Tiśra jāti Dhruva tāḷam", 11},
        {{.cTala = "misra-chapu", .jati = "khanda", .nadai = 5, .kalai = 2}, "Miśra chāpu tāḷam", 7},
        {{.cTala = "nowhere"}, "Ādi tāḷam", 8},
        {{.family = "hindustani"}, "Tīntāl", 16},
        {{.family = "hindustani", .hTaal = "rupak"}, "Rūpak", 7},
        {{.family = "hindustani", .hTaal = "nowhere"}, "Tīntāl", 16},
    };
    for (const BuildCase& c : cases) {
        const Rhythm rhythm = rhythmFromTalaSettings(c.settings);
        EXPECT_EQ(rhythm.name, c.name);
        EXPECT_EQ(barUnits(rhythm), c.units) << c.name;
    }
}

TEST(RhythmFromTalaSettings, PassesTheSwitchesOn)
{
    EXPECT_TRUE(rhythmFromTalaSettings({}).beats[0].bols.has_value());
    EXPECT_FALSE(rhythmFromTalaSettings({.solkattu = false}).beats[0].bols.has_value());
    EXPECT_EQ(rhythmFromTalaSettings({.nadai = 5}).beats[0].subs, 5);
    // Only a layakārī such as dugun adds a bol layer.
    EXPECT_TRUE(rhythmFromTalaSettings({.family = "hindustani", .layakari = "dugun"}).bolLayer.has_value());
    EXPECT_FALSE(rhythmFromTalaSettings({.family = "hindustani"}).bolLayer.has_value());
    // With alternative grouping, Ektāl's fourth beat shares the first beat's group; without it,
    // the two beats are in different groups.
    const Rhythm grouped = rhythmFromTalaSettings({.family = "hindustani", .hTaal = "ektaal", .altGrouping = true});
    EXPECT_EQ(grouped.beats[3].group, grouped.beats[0].group);
    EXPECT_NE(rhythmFromTalaSettings({.family = "hindustani", .hTaal = "ektaal"}).beats[3].group,
              grouped.beats[0].group);
}

} // namespace
