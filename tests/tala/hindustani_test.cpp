/*
 * Checks the Hindustani builder and its ṭhekā parser against rows of taals(). It covers vibhāg and
 * mātrā splitting, and the accents, signs and kriyās of each mātrā. It also covers the
 * ṭhekā-voice, layakārī and alternative-grouping options, given in that order. Finally, it checks
 * that a ṭhekā whose length disagrees with its tāl is refused with an error instead of a rhythm.
 */
#include "tala/hindustani.h"

#include <gtest/gtest.h>

#include "tala/beat_fields.h"
#include "tala/find_row.h"

namespace {

using Syllables = std::vector<std::string>;

const Taal& taal(const std::string& id)
{
    return *findRow(taals(), id);
}

// Expects an empty error and takes the rhythm out of the result; it is only used for tāls that are
// known to build.
Rhythm build(const std::string& id, const HindustaniOptions& options = {})
{
    TaalBuild built = buildHindustaniTala(taal(id), options);
    EXPECT_EQ(built.error, "");
    return built.rhythm.value();
}

TEST(ParseTheka, SplitsVibhagsMatrasAndCompoundBols)
{
    const std::vector<Vibhag> ektaal = parseTheka(taal("ektaal").theka);
    ASSERT_EQ(ektaal.size(), 6u);
    EXPECT_EQ(ektaal[0], (Vibhag{{"Dhin"}, {"Dhin"}}));
    EXPECT_EQ(ektaal[1], (Vibhag{{"Dha", "Ge"}, {"Ti", "Ra", "Ki", "Ta"}}));

    // Runs of white space, tabs and untrimmed edges part mātrās alike; "-" is a syllable here.
    EXPECT_EQ(parseTheka("  Dha \t Dhin|- -.Ta  "), (std::vector<Vibhag>{{{"Dha"}, {"Dhin"}}, {{"-"}, {"-", "Ta"}}}));
}

TEST(HindustaniTala, TeentaalClapsTaliAndWavesKhali)
{
    const Rhythm r = build("teentaal");
    EXPECT_EQ(r.name, "Tīntāl");
    EXPECT_EQ(r.taalId, "h:teentaal");
    EXPECT_EQ(r.family, "hindustani");
    EXPECT_EQ(r.num, 16);
    EXPECT_EQ(r.den, 4);
    EXPECT_EQ(r.voice, "tabla");
    EXPECT_FALSE(r.bolLayer);
    // Four vibhāgs of four: the sam X gets accent 3, the tālīs 2 and 3 get accent 2, and the khālī
    // 0 stays at 1 and is waved.
    EXPECT_EQ(accents(r), "3 1 1 1 2 1 1 1 1 1 1 1 2 1 1 1");
    EXPECT_EQ(signs(r), "X - - - 2 - - - 0 - - - 3 - - -");
    EXPECT_EQ(kriyas(r), "clap - - - clap - - - wave - - - clap - - -");
    EXPECT_EQ(groups(r), "0 0 0 0 1 1 1 1 2 2 2 2 3 3 3 3");
    EXPECT_EQ(spokenSyllables(r), "Dha Dhin Dhin Dha | Dha Dhin Dhin Dha | Dha Tin Tin Ta | Ta Dhin Dhin Dha");
    for (const Beat& beat : r.beats) {
        EXPECT_EQ(beat.units, 1);
        EXPECT_EQ(beat.subs, 1);
    }
}

TEST(HindustaniTala, RupakSamFallsOnKhali)
{
    const Rhythm r = build("rupak");
    EXPECT_EQ(r.name, "Rūpak");
    EXPECT_EQ(r.num, 7);
    // The sam keeps accent 3, but its sign 0 makes it a wave instead of a clap.
    EXPECT_EQ(accents(r), "3 1 1 2 1 2 1");
    EXPECT_EQ(signs(r), "0 - - 2 - 3 -");
    EXPECT_EQ(kriyas(r), "wave - - clap - clap -");
}

TEST(HindustaniTala, EktaalAlternativeGroupingMovesOnlyTheGroups)
{
    // Alternative grouping gives Ektāl three groups of four, while signs and accents still follow
    // its six vibhāgs of two.
    const Rhythm r = build("ektaal", {true, std::nullopt, true});
    EXPECT_EQ(groups(r), "0 0 0 0 1 1 1 1 2 2 2 2");
    EXPECT_EQ(signs(r), "X - 0 - 2 - 0 - 3 - 4 -");
    EXPECT_EQ(accents(r), "3 1 1 1 2 1 1 1 2 1 2 1");
    EXPECT_EQ(groups(build("ektaal")), "0 0 1 1 2 2 3 3 4 4 5 5");
    // A tāl without another division keeps its vibhāgs.
    EXPECT_EQ(groups(build("teentaal", {true, std::nullopt, true})), "0 0 0 0 1 1 1 1 2 2 2 2 3 3 3 3");
}

TEST(HindustaniTala, SilentAndCompoundMatrasKeepTheirSyllables)
{
    const Rhythm deepchandi = build("deepchandi");
    // Beats are indexed one lower than the mātrā numbers, so beats 2, 6, 9 and 13 must hold the
    // lone "-".
    for (int matra : {3, 7, 10, 14})
        EXPECT_EQ(deepchandi.beats[matra - 1].bols, Syllables{"-"});
    EXPECT_EQ(build("jhoomra").beats[1].bols, (Syllables{"-", "Dha"}));
    EXPECT_EQ(build("ektaal").beats[3].bols, (Syllables{"Ti", "Ra", "Ki", "Ta"}));
}

TEST(HindustaniTala, WithoutThekaVoiceTheBeatsClick)
{
    const Rhythm r = build("teentaal", {false, std::nullopt, false});
    EXPECT_EQ(r.voice, "click");
    for (const Beat& beat : r.beats)
        EXPECT_FALSE(beat.bols);
}

TEST(HindustaniTala, LayakariMovesTheThekaIntoABolLayer)
{
    // Dugun moves the ṭhekā onto a layer at ratio 2 and volume 0.9, and the voice is tabla even
    // though the ṭhekā voice is off.
    const Rhythm r = build("teentaal", {false, "dugun", false});
    EXPECT_EQ(r.voice, "tabla");
    for (const Beat& beat : r.beats)
        EXPECT_FALSE(beat.bols);
    ASSERT_TRUE(r.bolLayer);
    EXPECT_EQ(r.bolLayer->kind, "bols");
    EXPECT_TRUE(r.bolLayer->on);
    EXPECT_EQ(r.bolLayer->ratio, 2);
    EXPECT_EQ(r.bolLayer->volume, 0.9);
    ASSERT_EQ(r.bolLayer->bols.size(), 16u);
    EXPECT_EQ(Syllables(r.bolLayer->bols.begin(), r.bolLayer->bols.begin() + 4),
              (Syllables{"Dha", "Dhin", "Dhin", "Dha"}));

    // With the ṭhekā voice on the beats lose their bols as well.
    const Rhythm aad = build("teentaal", {true, "aad", false});
    EXPECT_EQ(aad.bolLayer->ratio, 1.5);
    for (const Beat& beat : aad.beats)
        EXPECT_FALSE(beat.bols);
}

TEST(HindustaniTala, LayerTakesTheFirstSyllableOfEveryMatra)
{
    const Syllables jhoomra = build("jhoomra", {true, "tigun", false}).bolLayer->bols;
    // Jhoomra's second mātrā is {"-", "Dha"}, so the layer takes "-" from it; a compound mātrā
    // gives only its first syllable.
    EXPECT_EQ(Syllables(jhoomra.begin(), jhoomra.begin() + 3), (Syllables{"Dhin", "-", "Ti"}));
    const Syllables chautaal = build("chautaal", {true, "chaugun", false}).bolLayer->bols;
    ASSERT_EQ(chautaal.size(), 12u);
    EXPECT_EQ(Syllables(chautaal.end() - 2, chautaal.end()), (Syllables{"Ga", "Ga"}));
}

TEST(HindustaniTala, PlainTimeHasNoLayer)
{
    // Thah, an unknown id and no layakārī all give plain time: there is no layer, and the voice
    // follows the ṭhekā switch.
    for (const std::optional<std::string>& layakari :
         {std::optional<std::string>("thah"), std::optional<std::string>("fast"), std::optional<std::string>()}) {
        SCOPED_TRACE(layakari.value_or("(none)"));
        const Rhythm on = build("teentaal", {true, layakari, false});
        EXPECT_FALSE(on.bolLayer);
        EXPECT_EQ(on.voice, "tabla");
        EXPECT_TRUE(on.beats[0].bols);
        EXPECT_EQ(build("teentaal", {false, layakari, false}).voice, "click");
    }
}

TEST(HindustaniTala, ThekaOfTheWrongLengthIsRefused)
{
    Taal broken = taal("dadra");
    // Five mātrās where Dādrā needs six, so the error names the tāl and both counts, and no rhythm
    // is built.
    broken.theka = "Dha Dhi Na | Dha Ti";
    const TaalBuild built = buildHindustaniTala(broken, {});
    EXPECT_FALSE(built.rhythm);
    EXPECT_EQ(built.error, "dadra: theka has 5 mātrās, expected 6");
}

TEST(HindustaniTala, VibhagWithoutASignOpensWithAClap)
{
    Taal unsigned_ = taal("dadra");
    // Only the first vibhāg keeps a sign, so the second has none, yet it still opens with a clap
    // at accent 2.
    unsigned_.signs = {"X"};
    const Rhythm r = buildHindustaniTala(unsigned_, {}).rhythm.value();
    EXPECT_EQ(accents(r), "3 1 1 2 1 1");
    EXPECT_EQ(kriyas(r), "clap - - clap - -");
    EXPECT_EQ(r.beats[3].sign, "");
}

} // namespace
