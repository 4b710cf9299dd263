/*
 * Checks the Carnatic builders against cycles written out by hand. It covers sūḷādi talas built
 * from a tala row, a jāti and options of naḍai, kaḷai and solkattu, in that order. It also covers
 * chāpu talas built from their row and a solkattu switch, and the anga-beat builder beneath them.
 * Most expectations compare space-joined strings from beat_fields.h, one entry per akṣara, so a
 * failure shows the whole cycle at once. Unknown jāti, naḍai and kaḷai values are checked to fall
 * back rather than fail.
 */
#include "tala/carnatic.h"

#include <gtest/gtest.h>

#include "tala/beat_fields.h"
#include "tala/find_row.h"

namespace {

// The row is dereferenced without a check, so every id passed here must name an existing row.
const SuladiTala& tala(const std::string& id)
{
    return *findRow(suladiTalas(), id);
}
const ChapuTala& chapu(const std::string& id)
{
    return *findRow(chapuTalas(), id);
}

// One cycle to build and what it must read as; the four strings use beatFields' format, with "-"
// where a beat lacks the field.
struct CycleCase {
    std::string tala;
    std::string jati;
    int kalai;
    std::string accents;
    std::string signs;
    std::string kriyas;
    std::string groups;
};

TEST(SuladiTala, LaysOutAccentsSignsKriyasAndGroupsOfEveryAkshara)
{
    // In the first case a laghu of 4 and two drutams of 2 give 8 akṣaras: accent 3 on the sam, 2
    // where each later anga starts, and 1 elsewhere. Kaḷai 2 doubles every akṣara to 16, and each
    // added half carries accent 1 with no sign or kriyā.
    const CycleCase cases[] = {
        {"triputa", "chatusra", 1, "3 1 1 1 2 1 2 1", "I4 - - - O - O -", "clap f1 f2 f3 clap wave clap wave",
         "0 0 0 0 1 1 2 2"},
        {"triputa", "chatusra", 2, "3 1 1 1 1 1 1 1 2 1 1 1 2 1 1 1", "I4 - - - - - - - O - - - O - - -",
         "clap - f1 - f2 - f3 - clap - wave - clap - wave -", "0 0 0 0 0 0 0 0 1 1 1 1 2 2 2 2"},
        // Rūpaka opens with a drutam: the sam is its clap, the laghu enters at accent 2.
        {"rupaka", "chatusra", 1, "3 1 2 1 1 1", "O - I4 - - -", "clap wave clap f1 f2 f3", "0 0 1 1 1 1"},
        // The anudrutam is a single clapped akṣara.
        {"jhampa", "misra", 1, "3 1 1 1 1 1 1 2 2 1", "I7 - - - - - - U O -", "clap f1 f2 f3 f4 f5 f6 clap clap wave",
         "0 0 0 0 0 0 0 1 2 2"},
        // A Saṅkīrṇa laghu counts all eight fingers and no further.
        {"eka", "sankeerna", 1, "3 1 1 1 1 1 1 1 1", "I9 - - - - - - - -", "clap f1 f2 f3 f4 f5 f6 f7 f8",
         "0 0 0 0 0 0 0 0 0"},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.tala + " " + c.jati + " kalai " + std::to_string(c.kalai));
        // Naḍai is fixed at 4 and solkattu is off, since only the akṣara layout is compared.
        const Rhythm r = buildSuladiTala(tala(c.tala), c.jati, {4, c.kalai, false});
        EXPECT_EQ(accents(r), c.accents);
        EXPECT_EQ(signs(r), c.signs);
        EXPECT_EQ(kriyas(r), c.kriyas);
        EXPECT_EQ(groups(r), c.groups);
    }
}

TEST(AngaBeats, FingerCountsStopAtTheEighthFinger)
{
    Rhythm longLaghu;
    // An 11-akṣara laghu: after f8 the count holds at f8 for its last two akṣaras rather than
    // going on past the eighth finger.
    longLaghu.beats = buildAngaBeats({{Anga::Laghu, 11}, {Anga::Drutam, 2}}, {});
    EXPECT_EQ(kriyas(longLaghu), "clap f1 f2 f3 f4 f5 f6 f7 f8 f8 f8 clap wave");
    EXPECT_EQ(signs(longLaghu), "I11 - - - - - - - - - - O -");
}

TEST(SuladiTala, IsNamedAndIdentifiedByTalaAndJati)
{
    // Empty options build the defaults; Triputa in Caturaśra carries the name Ādi, while other
    // combinations are named from jāti and tala.
    const Rhythm adi = buildSuladiTala(tala("triputa"), "chatusra", {});
    EXPECT_EQ(adi.name, "Ādi tāḷam");
    EXPECT_EQ(adi.taalId, "c:triputa:chatusra");
    EXPECT_EQ(adi.num, 8);
    EXPECT_EQ(adi.den, 4);
    EXPECT_EQ(adi.family, "carnatic");
    EXPECT_FALSE(adi.bolLayer);
    EXPECT_FALSE(adi.poly);

    const Rhythm tisraTriputa = buildSuladiTala(tala("triputa"), "tisra", {});
    EXPECT_EQ(tisraTriputa.name, "Tiśra jāti Triputa tāḷam");
    EXPECT_EQ(tisraTriputa.taalId, "c:triputa:tisra");
    // Tiśra Triputa is a laghu of 3 and two drutams of 2, so 3 + 2 + 2 = 7.
    EXPECT_EQ(tisraTriputa.num, 7);

    EXPECT_EQ(buildSuladiTala(tala("dhruva"), "chatusra", {}).name, "Caturaśra jāti Dhruva tāḷam");
    EXPECT_EQ(buildSuladiTala(tala("matya"), "khanda", {}).name, "Khaṇḍa jāti Maṭhya tāḷam");
}

TEST(SuladiTala, SecondKalaiCountIsSoftAndUnmarkedButKeepsTheSyllables)
{
    // Kaḷai 2 with solkattu on, so beats 0 and 1 are the two halves of the sam.
    const Rhythm adi = buildSuladiTala(tala("triputa"), "chatusra", {4, 2, true});
    ASSERT_EQ(adi.num, 16);
    ASSERT_EQ(adi.beats.size(), 16u);
    const Beat& first = adi.beats[0];
    const Beat& second = adi.beats[1];
    EXPECT_EQ(second.accent, 1);
    EXPECT_FALSE(second.kriya);
    EXPECT_FALSE(second.sign);
    EXPECT_EQ(second.subAccents, first.subAccents);
    EXPECT_EQ(second.bols, first.bols);
    EXPECT_EQ(second.group, first.group);
}

TEST(SuladiTala, SolkattuSpeaksTheNadaiOnEverySubdivision)
{
    const Rhythm off = buildSuladiTala(tala("triputa"), "chatusra", {7, 1, false});
    EXPECT_EQ(off.voice, "click");
    for (const Beat& beat : off.beats)
        EXPECT_FALSE(beat.bols);

    const Rhythm on = buildSuladiTala(tala("triputa"), "chatusra", {7, 1, true});
    EXPECT_EQ(on.voice, "mridangam");
    // Naḍai 7 speaks seven syllables on every akṣara, and the list is the same on each.
    const std::vector<std::string> misra = {"Ta", "ki", "ta", "Ta", "ka", "di", "mi"};
    for (const Beat& beat : on.beats) {
        EXPECT_EQ(beat.subs, 7);
        EXPECT_EQ(beat.bols, misra);
        ASSERT_TRUE(beat.subAccents);
        EXPECT_EQ(beat.subAccents->size(), 7u);
    }
    // Subdivision 0 carries the akṣara's level; the others are soft.
    EXPECT_EQ(on.beats[0].subAccents, (std::vector<int>{3, 1, 1, 1, 1, 1, 1}));
    // Beat 4 opens the first drutam, so its first subdivision carries accent 2.
    EXPECT_EQ(on.beats[4].subAccents, (std::vector<int>{2, 1, 1, 1, 1, 1, 1}));
}

TEST(SuladiTala, UnknownChoicesFallBackQuietly)
{
    EXPECT_EQ(jatiCount("sankeerna"), 9);
    EXPECT_EQ(jatiCount("tisra"), 3);
    EXPECT_EQ(jatiCount("nonsense"), 4);

    // An unknown jāti reads as Caturaśra, an unknown naḍai as Caturaśra naḍai, and kaḷai is
    // held within 1 to 2.
    const Rhythm r = buildSuladiTala(tala("triputa"), "nonsense", {6, 5, true});
    EXPECT_EQ(r.name, "Ādi tāḷam");
    EXPECT_EQ(r.taalId, "c:triputa:chatusra");
    EXPECT_EQ(r.num, 16);
    EXPECT_EQ(r.beats.size(), 16u);
    EXPECT_EQ(r.beats[0].subs, 4);
    EXPECT_EQ(r.beats[0].bols, (std::vector<std::string>{"Ta", "ka", "di", "mi"}));
    // Kaḷai 0 is raised to 1, and a negative naḍai falls back to 4.
    EXPECT_EQ(buildSuladiTala(tala("triputa"), "chatusra", {4, 0, false}).beats.size(), 8u);
    EXPECT_EQ(buildSuladiTala(tala("triputa"), "chatusra", {-3, 1, false}).beats[0].subs, 4);
}

TEST(ListSuladiTalas, GivesEveryTalaInEveryJatiWithItsAksharas)
{
    const std::vector<SuladiCombination> all = listSuladiTalas();
    // Seven talas in five jātis each, listed tala by tala, so tala t in jāti j sits at t * 5 + j.
    ASSERT_EQ(all.size(), 35u);
    // Each row grows with the jāti count 3, 4, 5, 7, 9. The first row is 3n + 2 (3 × 3 + 2 = 11 up
    // to 3 × 9 + 2 = 29), and the fifth is n + 4, matching the Tiśra and Ādi Triputa lengths of 7
    // and 8 above.
    const int aksharas[7][5] = {
        {11, 14, 17, 23, 29}, {8, 10, 12, 16, 20},  {5, 6, 7, 9, 11}, {6, 7, 8, 10, 12},
        {7, 8, 9, 11, 13},    {10, 12, 14, 18, 22}, {3, 4, 5, 7, 9},
    };
    for (std::size_t t = 0; t < 7; ++t) {
        for (std::size_t j = 0; j < 5; ++j) {
            const SuladiCombination& c = all[t * 5 + j];
            EXPECT_EQ(c.tala.id, suladiTalas()[t].id);
            EXPECT_EQ(c.jati, jatis()[j].id);
            EXPECT_EQ(c.aksharas, aksharas[t][j]) << c.tala.id << " " << c.jati;
        }
    }
    EXPECT_EQ(all.front().tala.name, "Dhruva");
    EXPECT_EQ(all.front().jati, "tisra");
    EXPECT_EQ(all.back().tala.name, "Eka");
    EXPECT_EQ(all.back().jati, "sankeerna");
}

TEST(ChapuTala, SpeaksEachGroupOrItsOwnSyllables)
{
    const std::pair<std::string, std::string> cases[] = {
        {"tisra-chapu", "Ta | Ta ka"},
        {"khanda-chapu", "Ta ka | Ta ki ta"},
        // Its own list by beat, not the per-group syllables (Ta ka | Ta | Ta ka).
        {"khanda-chapu-212", "Ta ka | Ta | ki ta"},
        {"misra-chapu", "Ta ki ta | Ta ka | Ta ka"},
        {"sankeerna-chapu", "Ta ka di mi | Ta ka Ta ki ta"},
    };
    for (const auto& [id, syllables] : cases) {
        SCOPED_TRACE(id);
        // Solkattu is on, and every chāpu beat speaks exactly one syllable, so spokenSyllables
        // shows one word per beat.
        const Rhythm r = buildChapuTala(chapu(id), true);
        EXPECT_EQ(spokenSyllables(r), syllables);
        EXPECT_EQ(r.voice, "mridangam");
        for (const Beat& beat : r.beats)
            EXPECT_EQ(beat.bols->size(), 1u);
    }
}

TEST(ChapuTala, ClapsTheStartOfEveryGroup)
{
    // Solkattu is off, so the voice is a click and no beat carries syllables; den is 8 here, where
    // Ādi uses 4.
    const Rhythm r = buildChapuTala(chapu("misra-chapu"), false);
    EXPECT_EQ(r.name, "Miśra chāpu tāḷam");
    EXPECT_EQ(r.taalId, "c:misra-chapu");
    EXPECT_EQ(r.family, "carnatic");
    EXPECT_EQ(r.voice, "click");
    EXPECT_EQ(r.num, 7);
    EXPECT_EQ(r.den, 8);
    EXPECT_EQ(accents(r), "3 1 1 2 1 2 1");
    // The sign on each group's first beat is that group's length, here 3, 2 and 2.
    EXPECT_EQ(signs(r), "3 - - 2 - 2 -");
    EXPECT_EQ(kriyas(r), "clap - - clap - clap -");
    EXPECT_EQ(groups(r), "0 0 0 1 1 2 2");
    for (const Beat& beat : r.beats) {
        EXPECT_EQ(beat.subs, 1);
        EXPECT_FALSE(beat.subAccents);
        EXPECT_FALSE(beat.bols);
    }
}

} // namespace
