/*
 * Checks buildMeter, which builds a Rhythm from a numerator, denominator, optional grouping and
 * click mode. In "group" mode each group becomes one beat whose units and subs equal the group
 * size. In "note" mode each unit is its own beat, grouped and accented by group start. Bad
 * groupings fall back to defaultGrouping. It also checks that parseGrouping reads user text into
 * groups, and that groupingText and clickMode describe a built rhythm.
 */
#include <gtest/gtest.h>

#include "rhythm/meter.h"

namespace {

// Each helper projects one Beat field across the bar so a whole meter can be compared as a vector.
std::vector<int> accents(const Rhythm& r)
{
    std::vector<int> out;
    for (const Beat& b : r.beats)
        out.push_back(b.accent);
    return out;
}
std::vector<int> units(const Rhythm& r)
{
    std::vector<int> out;
    for (const Beat& b : r.beats)
        out.push_back(b.units);
    return out;
}
std::vector<int> subs(const Rhythm& r)
{
    std::vector<int> out;
    for (const Beat& b : r.beats)
        out.push_back(b.subs);
    return out;
}
// A beat with no group is reported as 0, the same value groupingText treats it as.
std::vector<int> groups(const Rhythm& r)
{
    std::vector<int> out;
    for (const Beat& b : r.beats)
        out.push_back(b.group.value_or(0));
    return out;
}

using V = std::vector<int>;

// Every 4/4 beat is its own group, so each beat starts a group and carries accent 2, except the
// downbeat at 3.
TEST(Meter, FourFourInNoteModeIsFourNormalBeatsWithTheOneStrong)
{
    const Rhythm r = buildMeter(4, 4);
    EXPECT_EQ(r.name, "4/4");
    EXPECT_EQ(r.family, "western");
    EXPECT_EQ(r.voice, "click");
    EXPECT_EQ(r.swing, 0);
    EXPECT_FALSE(r.taalId || r.poly || r.bolLayer);
    EXPECT_EQ(units(r), (V{1, 1, 1, 1}));
    EXPECT_EQ(subs(r), (V{1, 1, 1, 1}));
    EXPECT_EQ(accents(r), (V{3, 2, 2, 2}));
    EXPECT_EQ(groups(r), (V{0, 1, 2, 3}));
    EXPECT_EQ(groupingText(r), "1+1+1+1");
    EXPECT_EQ(clickMode(r), "note");
}

// Each beat lasts its group's length, so the units add up to 2+2+3 = 7 and barUnits reports 7.
TEST(Meter, SevenEightByGroupsIsThreeLongBeats)
{
    const Rhythm r = buildMeter(7, 8, V{2, 2, 3}, "group");
    EXPECT_EQ(r.name, "7/8");
    EXPECT_EQ(units(r), (V{2, 2, 3}));
    EXPECT_EQ(subs(r), (V{2, 2, 3}));
    EXPECT_EQ(accents(r), (V{3, 2, 2}));
    EXPECT_EQ(groups(r), (V{0, 1, 2}));
    EXPECT_EQ(r.beats[2].subAccents, (V{1, 1, 1}));
    EXPECT_EQ(groupingText(r), "2+2+3");
    EXPECT_EQ(clickMode(r), "group");
    EXPECT_EQ(barUnits(r), 7);
}

// Seven one-unit beats: each group's first unit gets 2 (the downbeat 3), and the rest get 1, so
// the accents are 3,1,2,1,2,1,1.
TEST(Meter, SevenEightByNotesAccentsEachGroupStart)
{
    const Rhythm r = buildMeter(7, 8, V{2, 2, 3}, "note");
    EXPECT_EQ(accents(r), (V{3, 1, 2, 1, 2, 1, 1}));
    EXPECT_EQ(groups(r), (V{0, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(groupingText(r), "2+2+3");
    EXPECT_EQ(clickMode(r), "note");
}

// A single group of 7 still splits into seven one-unit beats, all in group 0, and groupingText is
// empty.
TEST(Meter, SevenEightAsOneGroupIsSevenBeatsInGroupZero)
{
    const Rhythm r = buildMeter(7, 8, V{7}, "group");
    EXPECT_EQ(units(r), (V{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(accents(r), (V{3, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(groups(r), (V{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(groupingText(r), "");
}

// {3,3} sums to 6, not 7, and an empty grouping sums to 0, so both use the default 2+2+3.
TEST(Meter, AGroupingThatDoesNotAddUpFallsBackToTheDefault)
{
    const Rhythm r = buildMeter(7, 8, V{3, 3}, "group");
    EXPECT_EQ(units(r), (V{2, 2, 3}));
    EXPECT_EQ(groupingText(buildMeter(7, 8, std::vector<int>{}, "group")), "2+2+3");
}

struct GroupingCase {
    int num, den;
    std::vector<int> expected;
};

// Quarter-note meters stay in ones. Over eighths or sixteenths, 6, 9 and 12 split into threes; 5,
// 7, 8 and 11 split into twos, ending with a three when odd; 1, 3 and 4 stay in ones.
TEST(Meter, DefaultGroupings)
{
    const std::vector<GroupingCase> cases = {
        {4, 8, {1, 1, 1, 1}}, {5, 8, {2, 3}},       {6, 4, {1, 1, 1, 1, 1, 1}},
        {6, 8, {3, 3}},       {9, 8, {3, 3, 3}},    {12, 8, {3, 3, 3, 3}},
        {7, 8, {2, 2, 3}},    {8, 8, {2, 2, 2, 2}}, {11, 8, {2, 2, 2, 2, 3}},
        {3, 8, {1, 1, 1}},    {1, 8, {1}},          {2, 4, {1, 1}},
        {7, 16, {2, 2, 3}},   {9, 4, V(9, 1)},      {32, 4, V(32, 1)},
    };
    for (const GroupingCase& c : cases)
        EXPECT_EQ(defaultGrouping(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

// Separators are +, commas, spaces and tabs, and repeats collapse. Each piece must be a whole
// number from 1 to 32, so empty text, 0, 33, 2.5, letters, a minus sign and an overflowing number
// all give nullopt.
TEST(Meter, GroupingParserReadsSeparatorsAndRejectsBadPieces)
{
    struct Case {
        std::string text;
        std::optional<std::vector<int>> expected;
    };
    const std::vector<Case> cases = {
        {"2+2+3", V{2, 2, 3}}, {"2 2 3", V{2, 2, 3}}, {"2, 2, 3", V{2, 2, 3}},
        {"  3,,2  ", V{3, 2}}, {"++3\t+ 4", V{3, 4}}, {"32", V{32}},
        {"1", V{1}},           {"", std::nullopt},    {"  + , ", std::nullopt},
        {"2+0", std::nullopt}, {"33", std::nullopt},  {"2.5", std::nullopt},
        {"2+a", std::nullopt}, {"-3", std::nullopt},  {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseGrouping(c.text), c.expected) << '"' << c.text << '"';
}

// a and b have no group, so both count as group 0 with 1 + 2 = 3 units, and c in group 1 adds 1,
// giving "3+1".
TEST(Meter, GroupingTextCountsMissingGroupsAsGroupZero)
{
    Rhythm r;
    Beat a, b, c;
    b.units = 2;
    c.group = 1;
    r.beats = {a, b, c};
    EXPECT_EQ(groupingText(r), "3+1");
    EXPECT_EQ(clickMode(r), "group");
}

} // namespace
