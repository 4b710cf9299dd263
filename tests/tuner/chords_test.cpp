/*
 * Tests chord naming from a twelve-class chroma profile. chordTemplate builds a chord type's
 * expected profile on a root. rankChords scores every root and type against a profile and returns
 * the best n, highest score first. activePitchClasses keeps the classes near the loudest one.
 * Small helpers build profiles by pitch class and list candidate names.
 */
#include "tuner/chords.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Pitch classes by name, C = 0.
enum : int { C = 0, Db = 1, D = 2, Eb = 3, E = 4, F = 5, Gb = 6, G = 7, Ab = 8, A = 9, Bb = 10, B = 11 };

// Unlisted classes stay zero; a class listed twice keeps the later value.
Chroma profileOf(std::initializer_list<std::pair<int, double>> values)
{
    Chroma profile{};
    for (const auto& [pc, value] : values)
        profile[pc] = value;
    return profile;
}

// Each listed class gets 1 / count, so the profile sums to 1.
Chroma equalParts(std::initializer_list<int> pitchClasses)
{
    Chroma profile{};
    for (int pc : pitchClasses)
        profile[pc] = 1.0 / pitchClasses.size();
    return profile;
}

std::vector<std::string> names(const std::vector<ChordCandidate>& chords)
{
    std::vector<std::string> result;
    for (const ChordCandidate& chord : chords)
        result.push_back(chord.name);
    return result;
}

TEST(ChordTemplate, EachNoteWithItsFirstFiveHarmonicsTheRootStronger)
{
    const Chroma major = chordTemplate(C, chordTypes[0].intervals);
    // These raw weights add up to 7.245, so dividing by it checks that the template sums to 1.
    const Chroma expected = profileOf({{C, 2.0125}, {D, 0.35}, {E, 1.98}, {G, 2.1525}, {Ab, 0.2}, {B, 0.55}});
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_NEAR(major[pc], expected[pc] / 7.245, 1e-12) << pc;

    // The same chord on another root is the same profile turned round.
    const Chroma onA = chordTemplate(A, chordTypes[0].intervals);
    // Class pc of the C template must equal class (pc + 9) % 12 of the A template; for pc = 3,
    // onA[0] is compared with major[3].
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_DOUBLE_EQ(onA[(pc + A) % 12], major[pc]) << pc;
}

TEST(RankChords, BestCandidatesWithTheirScores)
{
    struct Case {
        const char* what;
        Chroma profile;
        int n;
        std::vector<std::pair<std::string, double>> expected;
    };
    // Scores are checked to three decimals, and n caps how many candidates come back.
    const Case cases[] = {
        {"C E G", equalParts({C, E, G}), 4, {{"C", 0.981}, {"C6", 0.880}, {"C7", 0.863}, {"Am7", 0.842}}},
        {"A C E", equalParts({A, C, E}), 4, {{"Am", 0.980}, {"Am6", 0.861}, {"Fmaj7", 0.858}, {"Am7", 0.830}}},
        {"C E G B♭", equalParts({C, E, G, Bb}), 2, {{"C7", 0.962}, {"C", 0.850}}},
        {"C alone", profileOf({{C, 1}}), 2, {{"F5", 0.702}, {"C5", 0.655}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ChordCandidate> ranked = rankChords(c.profile, c.n);
        // Asserting the count stops the case before an out-of-range index.
        ASSERT_EQ(ranked.size(), c.expected.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            EXPECT_EQ(ranked[i].name, c.expected[i].first) << i;
            EXPECT_NEAR(ranked[i].score, c.expected[i].second, 0.0005) << ranked[i].name;
        }
    }
}

TEST(RankChords, PowerChordGivesWayOnceAThirdSounds)
{
    const std::vector<ChordCandidate> fifth = rankChords(equalParts({C, G}), 4);
    EXPECT_EQ(names(fifth), (std::vector<std::string>{"C5", "Csus4", "Cm", "Fsus2"}));
    EXPECT_NEAR(fifth[0].score, 0.967, 0.0005);

    // Up to a tenth of the root or the fifth, whichever is stronger, a third is taken for
    // their overtones.
    EXPECT_EQ(rankChords(profileOf({{C, 0.485}, {G, 0.485}, {E, 0.03}}), 1)[0].name, "C5");
    // G at 0.6 is the stronger, so the limit is 0.06: E at exactly 0.06 still leaves C5 first,
    // while E at 0.07 drops C5 out of the top four.
    EXPECT_EQ(rankChords(profileOf({{C, 0.3}, {G, 0.6}, {E, 0.06}}), 1)[0].name, "C5");
    for (const ChordCandidate& chord : rankChords(profileOf({{C, 0.3}, {G, 0.6}, {E, 0.07}}), 4))
        EXPECT_NE(chord.name, "C5");
    // E at 0.05 exceeds a tenth of 0.475 (0.0475), so the third counts and the three triads lead.
    EXPECT_EQ(names(rankChords(profileOf({{C, 0.475}, {G, 0.475}, {E, 0.05}}), 3)),
              (std::vector<std::string>{"Csus4", "Cm", "C"}));
    // The minor third counts as well.
    EXPECT_NE(rankChords(profileOf({{C, 0.475}, {G, 0.475}, {Eb, 0.05}}), 1)[0].name, "C5");
}

TEST(RankChords, ScaleOfTheProfileDoesNotMatter)
{
    const Chroma small = equalParts({A, C, E});
    Chroma loud = small;
    for (double& value : loud)
        value *= 7;
    // Scaling every class by 7 leaves the best score unchanged to 1e-12.
    EXPECT_NEAR(rankChords(loud, 1)[0].score, rankChords(small, 1)[0].score, 1e-12);

    // Nor for the power chord's third: the display's profile adds up to 0.4 after one frame.
    Chroma firstFrame = profileOf({{C, 0.475}, {G, 0.475}, {E, 0.05}});
    for (double& value : firstFrame)
        value *= 0.4;
    // Scaled by 0.4, E is 0.02 against 0.19, still over a tenth, so the result matches the
    // unscaled profile's Csus4.
    EXPECT_EQ(rankChords(firstFrame, 1)[0].name, "Csus4");
}

TEST(RankChords, CandidatesCarryRootTypeNameAndNotes)
{
    const std::vector<ChordCandidate> all = rankChords(equalParts({A, C, E}), 1000);
    // With n far above the candidate count, all 168 come back, in non-increasing score order.
    ASSERT_EQ(all.size(), 168u);
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_GE(all[i - 1].score, all[i].score);

    const ChordCandidate& am = all[0];
    EXPECT_EQ(am.root, A);
    EXPECT_EQ(am.type.id, "min");
    EXPECT_EQ(am.type.name, "minor");
    EXPECT_EQ(am.notes, (std::vector<std::string>{"A", "C", "E"}));

    bool found = false;
    for (const ChordCandidate& chord : all) {
        // Gb is class 6; the name spells it F♯, and its notes are spelled with sharps.
        if (chord.root == Gb && chord.type.id == "m7b5") {
            found = true;
            EXPECT_EQ(chord.name, "F♯m7♭5");
            EXPECT_EQ(chord.type.name, "half-diminished");
            EXPECT_EQ(chord.notes, (std::vector<std::string>{"F♯", "A", "C", "E"}));
        }
    }
    EXPECT_TRUE(found);
}

TEST(RankChords, SilenceNamesNothing)
{
    // An all-zero profile and n = 0 each give nothing; the default n gives three.
    EXPECT_TRUE(rankChords(Chroma{}).empty());
    EXPECT_TRUE(rankChords(equalParts({C, E, G}), 0).empty());
    EXPECT_EQ(rankChords(equalParts({C, E, G})).size(), 3u);
}

TEST(ActivePitchClasses, ThoseNearTheLoudest)
{
    // By default, E at 0.4 of the loudest stays and G at 0.2 goes; passing 0.2 keeps G.
    EXPECT_EQ(activePitchClasses(profileOf({{C, 0.5}, {E, 0.2}, {G, 0.1}})), (std::vector<int>{C, E}));
    EXPECT_EQ(activePitchClasses(profileOf({{C, 0.5}, {E, 0.2}, {G, 0.1}}), 0.2), (std::vector<int>{C, E, G}));
    // The result is in pitch-class order, D (2) before B (11), not in order of loudness.
    EXPECT_EQ(activePitchClasses(profileOf({{B, 0.35}, {D, 1}})), (std::vector<int>{D, B}));
    EXPECT_TRUE(activePitchClasses(Chroma{}).empty());
}

} // namespace
