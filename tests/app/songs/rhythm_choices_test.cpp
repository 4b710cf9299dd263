/*
 * Checks the list of rhythm choices: how headings and entries are laid out, the labels and values
 * at fixed positions, and that every entry's value builds a rhythm mapping back to that same
 * value. Values that name no choice must build nothing.
 */
#include "app/songs/rhythm_choices.h"

#include <gtest/gtest.h>

#include <set>

TEST(RhythmChoices, ListTheSignatureFifteenTalsAdiFiveChapuAnd35Suladi)
{
    const auto& choices = rhythmChoices();
    std::vector<std::string> headings;
    std::size_t entries = 0;
    for (const RhythmChoice& choice : choices) {
        if (choice.heading)
            headings.push_back(choice.label);
        else
            ++entries;
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Hindustani tāl", "Carnatic tāḷam"}));
    // There are 57 entries and 2 headings, 59 in all. Index 0 is the time signature and 1 is a
    // heading. Indices 2–16 are the fifteen tāls, 17 is a heading, 18 is Ādi, 19–23 are the five
    // chāpus and 24–58 are the 35 sūḷādi.
    EXPECT_EQ(entries, 1U + 15U + 1U + 5U + 35U);
    ASSERT_EQ(choices.size(), 59U);
    EXPECT_EQ(choices[0].label, "Time signature");
    EXPECT_EQ(choices[0].value, "meter");
    EXPECT_EQ(choices[2].label, "Tīntāl (16)");
    EXPECT_EQ(choices[2].value, "h:teentaal");
    EXPECT_EQ(choices[18].label, "Ādi (8)");
    EXPECT_EQ(choices[18].value, "c:triputa:chatusra");
    EXPECT_EQ(choices[19].label, "Tiśra chāpu (3)");
    EXPECT_EQ(choices[19].value, "c:tisra-chapu");
    EXPECT_EQ(choices[24].label, "tisra Dhruva (11)");
    EXPECT_EQ(choices[24].value, "c:dhruva:tisra");
    EXPECT_EQ(choices.back().label, "sankeerna Eka (9)");
}

TEST(RhythmChoices, EveryChoiceBuildsTheRhythmItIsListedUnder)
{
    std::set<std::string> values;
    for (const RhythmChoice& choice : rhythmChoices()) {
        if (choice.heading)
            continue;
        values.insert(choice.value);
        const auto rhythm = rhythmForChoice(choice.value);
        ASSERT_TRUE(rhythm) << choice.value;
        // Converting the built rhythm back must give the value it was built from.
        EXPECT_EQ(rhythmChoiceValue(*rhythm), choice.value);
        EXPECT_FALSE(rhythm->beats.empty());
        // A bol layer that exists must be switched off.
        EXPECT_FALSE(rhythm->bolLayer && rhythm->bolLayer->on) << choice.value;
        const char* voice = choice.value.starts_with("h:") ? "tabla" : choice.value == "meter" ? "click" : "mridangam";
        EXPECT_EQ(rhythm->voice, voice) << choice.value;
    }
    // Ādi and caturaśra Triputa are one rhythm.
    EXPECT_EQ(values.size(), 56U);
    EXPECT_EQ(rhythmForChoice("meter")->name, "4/4");
}

TEST(RhythmChoices, AValueThatNamesNoChoiceBuildsNothing)
{
    // Covers an empty value, a prefix with no name, unknown names, a missing or unknown third
    // part, a third part on a chāpu, and an unknown prefix.
    for (const char* value : {"", "h:", "h:nothing", "c:", "c:triputa", "c:triputa:seven", "c:nothing:tisra",
                              "c:tisra-chapu:tisra", "x:teentaal"})
        EXPECT_FALSE(rhythmForChoice(value)) << value;
}
