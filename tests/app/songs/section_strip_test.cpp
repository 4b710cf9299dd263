/*
 * Tests SectionStrip against the shell's demo song. PlayingDemo builds a strip in its own window
 * on the fixture's context and starts the first stored song as a song map. Tests then advance
 * audio time with run and read labels by accessible name, section buttons' selection and
 * descriptions, and the strip's beat grid. The cases cover the count-in, bar and tempo display,
 * jumping by a section button, and an edited, gapped, open-ended song handed over with setSong.
 */
#include "app/shell/shell_fixture.h"

#include "app/controls/choice_button.h"
#include "app/named_widget.h"
#include "app/songs/section_strip.h"
#include "app/widgets/beat_grid.h"
#include "audio/engine/audio_engine.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The demo song playing as a song map, with its strip in a window of its own beside the shell.
struct PlayingDemo : ShellFixture {
    // The song member is declared before the strip, so it is initialised first and the strip is
    // built on a real song; swapping their order would hand the strip an unbuilt one.
    PlayingDemo() : song(context().songs().front()), strip(context(), song)
    {
        strip.resize(900, 400);
        strip.show();
        (void)QTest::qWaitForWindowExposed(&strip);
        context().play(song, {.source = PlaySource::Song, .songId = song.id});
    }

    std::string text(const QString& name)
    {
        auto* label = namedWidget(&strip, name);
        // Returns "(hidden)" when no widget with that name is found; otherwise the cast assumes
        // the widget is a QLabel.
        return label == nullptr ? "(hidden)" : static_cast<QLabel*>(label)->text().toStdString();
    }
    ChoiceButton* section(const QString& name) { return static_cast<ChoiceButton*>(namedWidget(&strip, name)); }
    // The strip's beat grid (no QObject class of its own, so found by its C++ type).
    BeatGrid* grid()
    {
        for (QWidget* widget : strip.findChildren<QWidget*>())
            if (auto* grid = dynamic_cast<BeatGrid*>(widget))
                return grid;
        return nullptr;
    }

    Song song;
    SectionStrip strip;
};

TEST(SectionStrip, FollowsTheCountInTheSectionTheBarAndTheTempoHeard)
{
    PlayingDemo demo;
    demo.run(0.3);
    // A one-bar 4/4 count-in at 120 lasts 4 × 0.5 s = 2 s, so at 0.3 s it is still running and no
    // section is shown.
    EXPECT_EQ(demo.text("Playback status"), "Count-in…");
    EXPECT_EQ(demo.text("Section playing"), "(hidden)");

    demo.run(2.0); // past the one-bar count-in at 120
    EXPECT_EQ(demo.text("Section playing"), "Intro");
    // One 4/4 bar at 120 lasts 2 s, so 2.3 s in falls in the Intro's first bar and 4.3 s in falls
    // in its second.
    EXPECT_EQ(demo.text("Bar"), "bar 1 / 4");
    EXPECT_EQ(demo.text("Tempo heard"), "120 bpm");
    EXPECT_TRUE(demo.section("Intro")->selected());
    // The arrow in the description shows the tempo falling from 120 to 84 across that section.
    EXPECT_EQ(demo.section("Outro (rit.)")->accessibleDescription().toStdString(), "4 bars · 120→84");
    EXPECT_EQ(demo.section("Intro")->toolTip().toStdString(), "Jump to this section");
    BeatGrid* grid = demo.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rhythm().beats.size(), 4u);

    demo.run(2.0);
    EXPECT_EQ(demo.text("Bar"), "bar 2 / 4");

    demo.context().stop();
    EXPECT_EQ(demo.text("Playback status"), "Stopped");
    EXPECT_FALSE(demo.section("Intro")->selected());
}

TEST(SectionStrip, ASectionButtonJumpsThereAndTheStripFollows)
{
    PlayingDemo demo;
    demo.run(2.3);
    // The click comes at 2.3 s, in the Intro's first bar.
    QTest::mouseClick(demo.section("Bridge (7/8)"), Qt::LeftButton);
    demo.run(1.0); // the beat already handed to the audio clock still sounds first
    EXPECT_EQ(demo.text("Section playing"), "Bridge (7/8)");
    EXPECT_EQ(demo.text("Bar"), "bar 1 / 4");
    EXPECT_EQ(demo.text("Tempo heard"), "240 bpm");
    EXPECT_TRUE(demo.section("Bridge (7/8)")->selected());
    EXPECT_FALSE(demo.section("Intro")->selected());
    // The grid now shows three beats for the 7/8 bar, not the Intro's four.
    EXPECT_EQ(demo.grid()->rhythm().beats.size(), 3u); // 2+2+3 clicked by groups
}

TEST(SectionStrip, SaysWhenABeatIsSilentAndKeepsUpWithAnEditedSong)
{
    PlayingDemo demo;
    Song gapped = demo.song;
    gapped.countInBars = 0;
    gapped.automation.gap = {.on = true, .playBars = 1, .muteBars = 1};
    // With no count-in and zero bars in the first section, the Intro is open-ended; the gap plays
    // one bar and then mutes one.
    gapped.sections[0].bars = 0;
    demo.context().play(gapped, {.source = PlaySource::Song, .songId = gapped.id});
    // The strip was built on the unedited demo song, so setSong gives it the edited one for its
    // bar text and descriptions.
    demo.strip.setSong(gapped);
    auto* silent = demo.strip.findChild<QLabel*>("silentTag");
    ASSERT_NE(silent, nullptr);
    demo.run(0.5);
    EXPECT_EQ(demo.text("Bar"), "bar 1"); // open-ended: no bar count
    EXPECT_FALSE(silent->isVisibleTo(&demo.strip));
    // After 0.5 s plus 2.0 s at 2 s per bar, playback is in bar 2, the bar the gap mutes.
    demo.run(2.0); // the second bar is the silent one
    EXPECT_EQ(demo.text("Bar"), "bar 2");
    EXPECT_TRUE(silent->isVisibleTo(&demo.strip));
    EXPECT_EQ(demo.section("Intro")->accessibleDescription().toStdString(),
              QString::fromUtf8("∞ bars · 120").toStdString());
}

} // namespace
