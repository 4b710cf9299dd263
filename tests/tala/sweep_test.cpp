// Every tala the tables can build, in every choice the Tala screen offers, is a sound rhythm
// whose numerator is its length in units.

#include <gtest/gtest.h>

#include "tala/carnatic.h"
#include "tala/hindustani.h"

namespace {

// Holds the rules every built rhythm must keep; a fatal assertion here returns from this helper
// only, so the calling loop goes on with the next case.
void expectSoundRhythm(const Rhythm& r)
{
    ASSERT_FALSE(r.beats.empty());
    int lastGroup = 0;
    for (const Beat& beat : r.beats) {
        EXPECT_GE(beat.units, 1);
        EXPECT_GE(beat.subs, 1);
        EXPECT_GE(beat.accent, 0);
        EXPECT_LE(beat.accent, 3);
        for (int level : beat.subAccents.value_or(std::vector<int>{})) {
            EXPECT_GE(level, 0);
            EXPECT_LE(level, 3);
        }
        // A Carnatic beat speaks one syllable on each of its subdivisions.
        if (beat.bols && r.family == "carnatic") {
            EXPECT_EQ(beat.bols->size(), static_cast<std::size_t>(beat.subs));
        }
        // A beat without a group counts as 0, and groups must never go back down along the cycle.
        const int group = beat.group.value_or(0);
        EXPECT_GE(group, lastGroup);
        lastGroup = group;
    }
    // The numerator must equal barUnits, the cycle's length in units.
    EXPECT_EQ(r.num, barUnits(r));
}

TEST(TalaSweep, EverySuladiTalaInEveryJatiNadaiAndKalai)
{
    // All 35 combinations are tried in every naḍai, in both kaḷais, and with and without solkattu.
    for (const SuladiCombination& c : listSuladiTalas())
        for (const Nadai& nadai : nadais())
            for (int kalai : {1, 2})
                for (bool solkattu : {false, true}) {
                    SCOPED_TRACE(c.tala.id + ":" + c.jati + " nadai " + std::to_string(nadai.n) + " kalai " +
                                 std::to_string(kalai) + (solkattu ? " sol" : ""));
                    const Rhythm r = buildSuladiTala(c.tala, c.jati, {nadai.n, kalai, solkattu});
                    expectSoundRhythm(r);
                    // Kaḷai multiplies the akṣara count, so Tiśra Dhruva's 11 becomes 22 in kaḷai
                    // 2.
                    EXPECT_EQ(r.num, c.aksharas * kalai);
                    // The first beat's subdivisions must be the chosen naḍai, so no offered naḍai
                    // may fall back to 4.
                    EXPECT_EQ(r.beats.front().subs, nadai.n);
                }
}

TEST(TalaSweep, EveryChapuWithAndWithoutSolkattu)
{
    for (const ChapuTala& chapu : chapuTalas())
        for (bool solkattu : {false, true}) {
            SCOPED_TRACE(chapu.id + (solkattu ? " sol" : ""));
            const Rhythm r = buildChapuTala(chapu, solkattu);
            expectSoundRhythm(r);
            int length = 0;
            for (int g : chapu.groups)
                length += g;
            // A chāpu is as long as its groups added up, for example 3 + 2 + 2 = 7 for Miśra.
            EXPECT_EQ(r.num, length);
            for (const Beat& beat : r.beats)
                EXPECT_EQ(beat.bols.has_value(), solkattu);
        }
}

TEST(TalaSweep, EveryTaalWithEveryLayakariAndGrouping)
{
    // nullopt stands for no layakārī and is tried alongside every listed one.
    std::vector<std::optional<std::string>> choices = {std::nullopt};
    for (const Layakari& layakari : layakaris())
        choices.push_back(layakari.id);
    for (const Taal& taal : taals())
        for (const std::optional<std::string>& layakari : choices)
            for (bool altGrouping : {false, true})
                for (bool thekaVoice : {false, true}) {
                    SCOPED_TRACE(taal.id + " " + layakari.value_or("-") + (altGrouping ? " alt" : "") +
                                 (thekaVoice ? " theka" : ""));
                    const TaalBuild built = buildHindustaniTala(taal, {thekaVoice, layakari, altGrouping});
                    ASSERT_TRUE(built.rhythm) << built.error;
                    expectSoundRhythm(*built.rhythm);
                    EXPECT_EQ(built.rhythm->num, taal.matras);
                    if (built.rhythm->bolLayer) {
                        // The layer holds one syllable per mātrā, whatever its ratio.
                        EXPECT_EQ(built.rhythm->bolLayer->bols.size(), static_cast<std::size_t>(taal.matras));
                    }
                }
}

} // namespace
