/*
 * Tests the tempo helpers: roundHalfUp, the tempo terms and marks, laya names per family,
 * clampBpm, and tapTempo, which turns tap times in milliseconds into a whole bpm.
 */
#include <gtest/gtest.h>

#include "rhythm/round.h"
#include "rhythm/tap_tempo.h"
#include "rhythm/tempo.h"

namespace {

TEST(Round, HalvesGoTowardsPlusInfinity)
{
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    // Halves go up even below zero, so -2.5 gives -2 and -1.25 at one decimal gives -1.2; the
    // largest double below 0.5 still rounds to 0.
    const std::vector<Case> cases = {
        {2.5, 0, 3},         {-2.5, 0, -2}, {2.4999, 0, 2},     {-2.6, 0, -3},      {0.49999999999999994, 0, 0},
        {0.5, 0, 1},         {-0.5, 0, 0},  {120.25, 1, 120.3}, {120.26, 1, 120.3}, {-1.25, 1, -1.2},
        {102.857, 1, 102.9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfUp(c.x, c.decimals), c.expected) << c.x;
}

TEST(Tempo, TermsAtTheirBoundaries)
{
    // Each term's lower boundary is inclusive: 59.9 is still Largo and 60 is Larghetto.
    const std::vector<std::pair<double, std::string>> cases = {
        {39.9, "Grave"}, {40, "Largo"},   {59.9, "Largo"},   {60, "Larghetto"},
        {66, "Adagio"},  {76, "Andante"}, {108, "Moderato"}, {120, "Allegro"},
        {156, "Vivace"}, {176, "Presto"}, {199.9, "Presto"}, {200, "Prestissimo"},
    };
    for (const auto& [bpm, term] : cases)
        EXPECT_EQ(tempoTerm(bpm), term) << bpm;
}

TEST(Tempo, EveryMarkingLiesInsideItsOwnTerm)
{
    // There are eight marks, and each mark's bpm must fall in the term named by its marking.
    ASSERT_EQ(tempoMarks().size(), 8u);
    EXPECT_EQ(tempoMarks().front().marking, "Largo");
    EXPECT_EQ(tempoMarks().back().bpm, 184);
    for (const TempoMark& mark : tempoMarks())
        EXPECT_EQ(tempoTerm(mark.bpm), mark.marking);
}

TEST(Tempo, SpeedNames)
{
    struct Case {
        double t;
        std::string family, name;
    };
    // Hindustani names switch at 30 to Vilambit and still read Ati-drut at 320; carnatic and
    // western share the boundaries at 60 and 110.
    const std::vector<Case> cases = {
        {70, "hindustani", "Madhya"},     {29, "hindustani", "Ati-vilambit"}, {30, "hindustani", "Vilambit"},
        {160, "hindustani", "Drut"},      {320, "hindustani", "Ati-drut"},    {110, "carnatic", "Durita kalam"},
        {59, "western", "Vilamba kalam"}, {60, "carnatic", "Madhyama kalam"}, {109.9, "western", "Madhyama kalam"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layaName(c.t, c.family), c.name) << c.t << " " << c.family;
}

TEST(Tempo, ClampRoundsToATenthAndHoldsTheRange)
{
    // Values are rounded to a tenth and held within 10 to 600: 9.96 rounds to 10.0 and 600.04 to
    // 600.0, while 5 and 1000 are clamped.
    const std::vector<std::pair<double, double>> cases = {
        {5, 10}, {1000, 600}, {120.26, 120.3}, {120.25, 120.3}, {9.96, 10}, {600.04, 600}, {99.94, 99.9},
    };
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(clampBpm(in), out) << in;
}

TEST(TapTempo, ChainsOfTaps)
{
    struct Case {
        std::vector<double> taps;
        std::optional<int> expected;
    };
    // A gap of 2500 ms or more starts a new chain and only the newest chain counts: in 0, 500,
    // 1000, 5000, 5600 the last chain's 600 ms gives 100, while 0, 500, 1000, 4000 leaves a
    // one-tap chain and no tempo.
    const std::vector<Case> cases = {
        {{0, 500, 1000, 1500}, 120},
        {{0, 500, 1000, 5000, 5600}, 100},
        {{0, 500, 1000, 4000}, std::nullopt},
        {{}, std::nullopt},
        {{1000}, std::nullopt},
        {{0, 2499}, 24},           // just inside the chain: 60000 / 2499 = 24.01
        {{0, 2500}, std::nullopt}, // a gap of exactly 2500 ends the chain
        {{0, 400, 800}, 150},
        {{0, 480}, 125},
        {{0, 960}, 63},           // 62.5: halves go up
        {{0, 1000, 1000}, 120},   // intervals 1000 and 0, mean 500
        {{0, 0}, std::nullopt},   // two taps on one instant give no tempo
        {{500, 0}, std::nullopt}, // taps out of order give no tempo
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(tapTempo(cases[i].taps), cases[i].expected) << "case " << i;
}

TEST(TapTempo, OnlyTheEightNewestTapsCount)
{
    // Ten taps: the first two are 1000 ms apart, the last eight 500 ms apart.
    std::vector<double> taps = {0, 1000};
    for (int i = 1; i <= 8; ++i)
        taps.push_back(1000 + 500.0 * i);
    // The newest eight taps give seven intervals of 500 ms, hence 120; with all ten taps the extra
    // 1000 ms interval would make the mean 5000 / 9 ms, about 108.
    EXPECT_EQ(tapTempo(taps), 120);
}

} // namespace
