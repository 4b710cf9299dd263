/*
 * Drives the whole shell through ShellFixture. Each test starts from a stored state, usually with
 * a chosen tab, then clicks widgets or calls the context directly. It advances offline audio with
 * run and finally reads the context, the engine, visible widgets or the store. Store reads go
 * through app.store(), which flushes pending saves first, so loadState sees every change made so
 * far. Two helpers build a one-bar song and find the header's stop button by its text.
 */
#include "app/shell/shell_fixture.h"

#include "rhythm/meter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One bar of 4/4 at 240: it ends by itself a second after it starts.
Song oneBarSong()
{
    Song song;
    song.id = "one-bar";
    song.name = "One bar";
    // With no end tempo the tempo stays flat, so the four beats last 0.25 s each at 240 bpm.
    song.sections.push_back(
        Section{.id = "s1", .name = "Bar", .rhythm = buildMeter(4, 4), .bpm = 240, .bpmEnd = std::nullopt, .bars = 1});
    return song;
}

StoredState storedWithTab(const std::string& tab)
{
    StoredState state;
    state.settings.tab = tab;
    return state;
}

// Matches on the text prefix because the label goes on to name what is playing; hidden buttons are
// skipped, so nullptr means the header shows no stop.
QPushButton* headerStop(ShellFixture& app)
{
    for (auto* button : app.window().findChildren<QPushButton*>())
        if (button->text().startsWith(QString::fromUtf8("■ Stop")) && button->isVisibleTo(&app.window()))
            return button;
    return nullptr;
}

} // namespace

TEST(Shell, SavesAtStartUpAndShowsTheStoredScreen)
{
    ShellFixture app(storedWithTab("metronome"));
    ASSERT_NE(app.shell().screen(), nullptr);
    EXPECT_NE(app.find("Tempo"), nullptr);
    // The demo content of a first start reaches the store at once.
    const StoredState saved = loadState(app.store());
    EXPECT_EQ(saved.settings.tab, "metronome");

    app.context().setSettings({.bpm = 133});
    // The setting is read back without waiting on the writer thread, because store() flushes
    // pending saves first.
    EXPECT_EQ(loadState(app.store()).settings.bpm, 133);
}

TEST(Shell, ATabWithoutAScreenShowsHeaderAndFooterOnlyUntilATabIsChosen)
{
    // No screen exists for the tab "nowhere", so screen() stays null while the header (its
    // Sections tab) and the footer still show.
    ShellFixture app(storedWithTab("nowhere"));
    EXPECT_EQ(app.shell().screen(), nullptr);
    EXPECT_NE(app.find("Sections"), nullptr);
    bool footer = false;
    for (auto* label : app.window().findChildren<QLabel*>())
        footer |=
            label->text() == QString::fromUtf8("Taktra 1.1.0 · no account, no ads · everything stays on this device");
    EXPECT_TRUE(footer);

    app.click("Metronome");
    EXPECT_NE(app.shell().screen(), nullptr);
    // One click both builds a screen and saves the chosen tab.
    EXPECT_EQ(loadState(app.store()).settings.tab, "metronome");
}

TEST(Shell, AScreenReaderChangesScreensThroughATabsAction)
{
    // Runs in both a wide and a narrow window, since the narrow one puts the tabs in a bottom bar;
    // both kinds of tab must answer the accessible action.
    for (QSize size : {QSize(1180, 820), QSize(400, 800)}) {
        ShellFixture app(storedWithTab("metronome"), size);
        auto* tab = app.find<QAbstractButton>("Tuner");
        ASSERT_NE(tab, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tab);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        const QStringList actions = accessible->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        // Presses whichever action the tab's accessible interface lists first, as a screen reader
        // would; the wait lets queued events run.
        accessible->actionInterface()->doAction(actions.first());
        QTest::qWait(150);
        EXPECT_EQ(app.context().settings().tab, "tuner") << size.width();
        EXPECT_TRUE(accessible->state().checked);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(app.find<QAbstractButton>("Metronome"))->state().checked);
    }
}

TEST(Shell, NarrowWindowsHaveTheBottomBarInsteadOfHeaderTabs)
{
    ShellFixture app(std::nullopt, {400, 800});
    auto tabsNamed = [&](const QString& name) {
        int count = 0;
        for (auto* button : app.window().findChildren<QAbstractButton*>())
            count += button->accessibleName() == name && button->isVisibleTo(&app.window());
        return count;
    };
    // Exactly one visible Song maps tab exists both at 400 px and after widening to 1180 px, so
    // the bottom bar and the header tabs never show together.
    EXPECT_EQ(tabsNamed("Song maps"), 1);
    app.click("Tuner");
    EXPECT_EQ(app.context().settings().tab, "tuner");
    app.window().resize(1180, 820);
    EXPECT_EQ(tabsNamed("Song maps"), 1);
}

TEST(Shell, PlaybackGoesOnAcrossScreensAndTheHeaderStopsIt)
{
    ShellFixture app(storedWithTab("metronome"));
    app.click("Start");
    app.run(0.3);
    ASSERT_TRUE(app.context().playing());
    // No header stop appears while the metronome screen is shown; one appears after the switch to
    // Song maps while playback goes on.
    EXPECT_EQ(headerStop(app), nullptr);

    app.click("Song maps");
    app.run(0.3);
    ASSERT_TRUE(app.context().playing());
    EXPECT_TRUE(app.context().engine().running());
    EXPECT_TRUE(app.context().now().beat.has_value());
    QPushButton* stop = headerStop(app);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), QString::fromUtf8("■ Stop metronome"));
    EXPECT_EQ(stop->toolTip(), "Stop what is playing");

    // The header stop halts the engine as well and clears the current beat.
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(app.context().playing());
    EXPECT_FALSE(app.context().engine().running());
    EXPECT_FALSE(app.context().now().beat.has_value());
    EXPECT_EQ(headerStop(app), nullptr);
}

TEST(Shell, TheTunerShowsTheHeaderStopForAnyPlayback)
{
    ShellFixture app(storedWithTab("tuner"));
    // Playback started straight from the context shows the header stop at once, with no audio run
    // at all.
    app.context().play(oneBarSong(), NowPlaying{.source = PlaySource::Song, .songId = "one-bar"});
    ASSERT_NE(headerStop(app), nullptr);
    EXPECT_EQ(headerStop(app)->text(), QString::fromUtf8("■ Stop song"));
}

TEST(Shell, ASongThatEndsByItselfRunsTheHandOverAndAStopNeverDoes)
{
    ShellFixture app(storedWithTab("setlists"));
    AppContext& context = app.context();
    int handOvers = 0;
    bool playingWhenHandedOver = true;

    // The end handler is set after play because play empties that slot, as the last checks of this
    // test show.
    context.play(oneBarSong(), NowPlaying{.source = PlaySource::Setlist, .setlistId = "set", .index = 0});
    context.onEnd() = [&] {
        ++handOvers;
        playingWhenHandedOver = context.playing().has_value();
    };
    // At 0.8 s the song is still before its one-second end; 0.6 s more passes it, so the hand-over
    // runs exactly once.
    app.run(0.8);
    EXPECT_TRUE(context.playing());
    EXPECT_EQ(handOvers, 0);
    app.run(0.6);
    EXPECT_EQ(handOvers, 1);
    // When the hand-over runs, playing has already been cleared.
    EXPECT_FALSE(playingWhenHandedOver);
    EXPECT_FALSE(context.playing());
    EXPECT_FALSE(context.now().tick.has_value());

    // A stop by the user, and a play that replaces a playback, leave the slot empty.
    context.play(oneBarSong(), NowPlaying{.source = PlaySource::Setlist, .setlistId = "set", .index = 1});
    context.onEnd() = [&] { ++handOvers; };
    app.run(0.3);
    context.stop();
    // This 1.5 s would pass the song's end had it gone on, yet the stop means no hand-over runs.
    app.run(1.5);
    context.play(oneBarSong(), NowPlaying{.source = PlaySource::Song});
    context.onEnd() = [&] { ++handOvers; };
    // The second play replaces the first and empties the slot it had just been given.
    context.play(oneBarSong(), NowPlaying{.source = PlaySource::Song});
    EXPECT_FALSE(context.onEnd());
    app.run(0.2);
    EXPECT_EQ(handOvers, 1);
}

TEST(Shell, ASongWithoutSectionsLeavesNothingPlaying)
{
    ShellFixture app;
    Song empty;
    empty.id = "empty";
    empty.name = "Empty";
    // A song with no sections does not start, so nothing is marked as playing.
    app.context().play(empty, NowPlaying{.source = PlaySource::Song});
    EXPECT_FALSE(app.context().playing());
}

TEST(Shell, AMixChangeReachesTheEngineAtOnceAndIsKept)
{
    ShellFixture app;
    MixPatch patch;
    patch.volume = 0.3;
    app.context().setMix(patch);
    // The patch sets only the volume, so the other mix fields, such as the sound "wood", keep
    // their earlier values.
    EXPECT_EQ(app.context().engine().mix().volume, 0.3);
    EXPECT_EQ(app.context().settings().mix.volume, 0.3);
    EXPECT_EQ(app.context().settings().mix.sound, "wood");
    EXPECT_EQ(loadState(app.store()).settings.mix.volume, 0.3);
}

TEST(Shell, WhatSoundsIsPublishedOnlyWhenItChanges)
{
    ShellFixture app;
    int published = 0;
    QObject::connect(&app.context(), &AppContext::nowChanged, [&] { ++published; });
    app.context().play(liveSong(buildMeter(4, 4), 120), NowPlaying{.source = PlaySource::Metronome});
    // The run covers 103 frames of 20 ms; publishing once per frame would give about 103 notices,
    // while four beats at 0.5 s each give 4 to 6.
    app.run(2.05);
    // Four beats at 120 over two seconds, plus the empty start: never once per frame.
    EXPECT_GE(published, 4);
    EXPECT_LE(published, 6);
}

TEST(Shell, TheFlashLightsOnTheFirstBeatOfEveryBarIncludingTheCountIn)
{
    StoredState state;
    state.settings.mix.flash = true;
    ShellFixture app(state);
    auto* overlay = app.window().findChild<QWidget*>("beatFlash");
    ASSERT_NE(overlay, nullptr);

    // At 120 bpm a 2/4 bar lasts 2 × 0.5 s = 1 s.
    Song song = liveSong(buildMeter(2, 4), 120, defaultAutomation(), 1);
    app.context().play(song, NowPlaying{.source = PlaySource::Metronome});
    int flashes = 0;
    bool wasShown = false;
    // The loop covers 150 frames × 0.02 s = 3 s and counts only hidden-to-shown edges, with
    // processEvents letting the overlay show and hide between frames.
    for (int frame = 0; frame < 150; ++frame) {
        app.run(0.02);
        QApplication::processEvents();
        const bool shown = overlay->isVisible();
        flashes += shown && !wasShown;
        wasShown = shown;
    }
    // Three seconds at two beats a bar: the count-in bar and two more bars begin.
    EXPECT_EQ(flashes, 3);

    MixPatch off;
    off.flash = false;
    app.context().setMix(off);
    // These 1.5 s include at least one more bar start, yet with the flash off the overlay stays
    // hidden.
    app.run(1.5);
    EXPECT_FALSE(overlay->isVisible());
}
