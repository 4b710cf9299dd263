/*
 * Drives the metronome screen through a ShellFixture built from a stored state: keyboard shortcuts
 * and the focus rules around them, wheel handling, tab order, tempo markings, meter and grouping
 * edits, accent cycling, saving as a song map, and tempo changes during playback. Each test builds
 * its state with metronomeAt and finds controls through the fixture by accessible name. It then
 * acts with simulated keys, clicks or answered dialogs, and reads back the stored settings, the
 * context's play state or the visible labels. A dialog opened by a click is answered by a
 * zero-delay timer queued before that click, because the click returns only after the dialog
 * closes.
 */
#include "app/shell/shell_fixture.h"

#include "rhythm/meter.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Opens on the metronome tab at the given tempo and rhythm, with a 4/4 bar from buildMeter by
// default; every other setting keeps its default.
StoredState metronomeAt(double bpm, Rhythm rhythm = buildMeter(4, 4))
{
    StoredState state;
    state.settings.tab = "metronome";
    state.settings.bpm = bpm;
    state.settings.rhythm = std::move(rhythm);
    return state;
}

// A label counts only if its text matches exactly and it would be shown with the window, so text
// on a hidden screen or panel is ignored.
bool showsText(ShellFixture& app, const QString& text)
{
    for (auto* label : app.window().findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&app.window()))
            return true;
    return false;
}

// Sends the key to whichever widget holds focus, as a user's key press would reach it; with no
// focus it goes to the main window.
void press(ShellFixture& app, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &app.window();
    QTest::keyClick(target, key, modifiers);
}

// True only while something plays and its source is the metronome; a playing song or setlist gives
// false.
bool metronomePlays(ShellFixture& app)
{
    const auto& playing = app.context().playing();
    return playing && playing->source == PlaySource::Metronome;
}

} // namespace

TEST(MetronomeKeys, ArrowsChangeTheTempoWithinItsLimits)
{
    // Shift steps by 5 and a plain arrow by 1, and the cases set a range of 10 to 600: 598 plus 5
    // is held at 600, and 10 minus 1 stays at 10.
    struct Case {
        double from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    for (const Case& c :
         {Case{598, Qt::Key_Up, Qt::ShiftModifier, 600}, Case{10, Qt::Key_Down, Qt::NoModifier, 10},
          Case{100, Qt::Key_Left, Qt::NoModifier, 99}, Case{100, Qt::Key_Right, Qt::ShiftModifier, 105}}) {
        // A fresh fixture for each case, so one case's tempo cannot carry into the next.
        ShellFixture app(metronomeAt(c.from));
        // Focus on the window itself rather than a control, so the arrow reaches the screen's
        // shortcut.
        app.window().setFocus();
        press(app, c.key, c.modifiers);
        EXPECT_EQ(app.context().settings().bpm, c.expected) << c.from;
    }
}

TEST(MetronomeKeys, SpaceTypesInTextFieldsAndTogglesPlaybackOnButtons)
{
    ShellFixture app(metronomeAt(240, buildMeter(7, 8)));
    auto* grouping = app.find<QLineEdit>("Grouping");
    ASSERT_NE(grouping, nullptr);
    grouping->setFocus();
    // Cursor at the end, so the typed space lands after the existing grouping and endsWith can see
    // it.
    grouping->setCursorPosition(grouping->text().size());
    press(app, Qt::Key_Space);
    EXPECT_TRUE(grouping->text().endsWith(' '));
    EXPECT_FALSE(metronomePlays(app));

    // The focused button is not pressed: a press of "+" would raise the tempo.
    auto* plus = app.find<QPushButton>("plus 1 bpm");
    plus->setFocus();
    press(app, Qt::Key_Space);
    EXPECT_TRUE(metronomePlays(app));
    EXPECT_EQ(app.context().settings().bpm, 240);
    // A second Space stops playback again, so Space toggles rather than only starts.
    press(app, Qt::Key_Space);
    EXPECT_FALSE(metronomePlays(app));
}

TEST(MetronomeKeys, TCountsEachTapOnceWhereverTheFocusIs)
{
    ShellFixture app(metronomeAt(100));
    app.find<QPushButton>("plus 1 bpm")->setFocus();
    // Four taps 750 ms apart give three intervals of 0.75 s, that is 60 / 0.75 = 80 bpm; the
    // tolerance of 1.5 absorbs timer jitter, and a focused button must neither swallow T nor count
    // it twice.
    for (int tap = 0; tap < 4; ++tap) {
        if (tap > 0)
            QTest::qWait(750);
        press(app, Qt::Key_T);
    }
    EXPECT_NEAR(app.context().settings().bpm, 80, 1.5);
}

TEST(MetronomeKeys, ReturnPressesTheFocusedButtonAndSpaceStillPlays)
{
    ShellFixture app(metronomeAt(100));
    auto* presto = app.find<QPushButton>("Presto");
    presto->setFocus();
    // Return clicks the focused button, so Presto sets 184 and becomes the checked marking; the
    // Space after it plays instead of clicking Presto again.
    press(app, Qt::Key_Return);
    EXPECT_EQ(app.context().settings().bpm, 184);
    EXPECT_TRUE(app.find<QPushButton>("Presto")->isChecked());
    press(app, Qt::Key_Space);
    EXPECT_TRUE(metronomePlays(app));
    EXPECT_EQ(app.context().settings().bpm, 184);
}

TEST(MetronomeKeys, KeysGoingToASliderStayTheSliders)
{
    ShellFixture app(metronomeAt(100));
    auto* tempo = app.find<QSlider>("Tempo");
    ASSERT_NE(tempo, nullptr);
    tempo->setFocus();
    // Space does not start playback while the slider has focus.
    press(app, Qt::Key_Space);
    EXPECT_FALSE(metronomePlays(app));
    press(app, Qt::Key_Up);
    EXPECT_EQ(app.context().settings().bpm, 101); // the slider's own step, not the shortcut's
}

TEST(MetronomeWheel, AWheelOverAnUnfocusedControlScrollsThePageAndChangesNothing)
{
    // A window 400 by 800 makes the page taller than its view, so a wheel turn has room to scroll
    // it.
    ShellFixture app(metronomeAt(100), {400, 800});
    auto* page = app.window().findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr);
    // Sends one wheel event with an angle delta of -360, three standard notches of 120 downward,
    // straight to the widget at its centre, as if the pointer rested there.
    auto turn = [&](QWidget* over) {
        const QPoint at = over->rect().center();
        QWheelEvent wheel(at, over->mapToGlobal(at), {}, {0, -360}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(over, &wheel);
    };
    auto* subdivision = app.find<QComboBox>("Subdivision");
    for (QWidget* control : {static_cast<QWidget*>(app.find<QSlider>("Tempo")),
                             static_cast<QWidget*>(app.find<QSlider>("Volume")), static_cast<QWidget*>(subdivision)}) {
        ASSERT_NE(control, nullptr);
        // Back to the top before each control, so a higher scroll value can come only from this
        // turn.
        page->verticalScrollBar()->setValue(0);
        // Only the settings are copied, because the volume is the only stored value compared
        // afterwards.
        const StoredState before{app.context().settings(), {}, {}};
        const int item = subdivision->currentIndex();
        turn(control);
        EXPECT_EQ(app.context().settings().bpm, 100) << control->accessibleName().toStdString();
        EXPECT_EQ(app.context().settings().mix.volume, before.settings.mix.volume);
        EXPECT_EQ(subdivision->currentIndex(), item);
        EXPECT_GT(page->verticalScrollBar()->value(), 0) << control->accessibleName().toStdString();
    }

    auto* tempo = app.find<QSlider>("Tempo");
    tempo->setFocus();
    turn(tempo);
    EXPECT_NE(app.context().settings().bpm, 100) << "a focused slider takes the wheel";
}

TEST(MetronomeKeys, TabGoesThroughTheScreenAsItReads)
{
    ShellFixture app(metronomeAt(100, buildMeter(7, 8)));
    // Processing pending events first lets the screen settle before focus starts to move.
    QTest::qWait(50);
    QWidget* start = app.find("minus 5 bpm");
    ASSERT_NE(start, nullptr);
    start->setFocus();
    QStringList order;
    // Walks the focus chain with Tab, recording each stop's accessible name; a null focus ends the
    // walk, and the cap of 90 ends it if the chain cycles.
    for (int stop = 0; stop < 90 && QApplication::focusWidget() != nullptr; ++stop) {
        order << QApplication::focusWidget()->accessibleName();
        press(app, Qt::Key_Tab);
    }
    // Index of the first stop with this name, and a test failure if the walk never reached it.
    const auto position = [&](const QString& name) {
        const auto index = order.indexOf(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return index;
    };
    // The tempo card row by row, then the grid, then the meter card, then the side column.
    // A choice of several is one stop, at its selected option; the arrows move within it.
    const QStringList reading = {"minus 5 bpm",
                                 "plus 5 bpm",
                                 "minus 1 bpm",
                                 "plus 1 bpm",
                                 "Tempo",
                                 "Tap",
                                 "Start",
                                 "Save as song",
                                 "beat 1, accent 3",
                                 "beat 7, accent 1",
                                 "decrease beats",
                                 "Grouping",
                                 "every " + QString::fromUtf8("♪"),
                                 "Subdivision",
                                 "Wood block",
                                 "Volume",
                                 "Random silent beats"};
    // Each name must come after the one before it, though other stops may lie in between.
    for (qsizetype i = 1; i < reading.size(); ++i)
        EXPECT_LT(position(reading[i - 1]), position(reading[i])) << reading[i].toStdString();
    EXPECT_FALSE(order.contains("Studio click"));

    // Right on the focused sound option moves the selection to the next sound, stored as "click",
    // instead of acting as the tempo shortcut.
    app.find("Wood block")->setFocus();
    press(app, Qt::Key_Right);
    EXPECT_EQ(app.context().settings().mix.sound, "click") << "the arrow chose the next sound";
    EXPECT_EQ(app.context().settings().bpm, 100) << "and left the tempo alone";
}

TEST(MetronomeKeys, SpaceStartsTheMetronomeInPlaceOfASongMap)
{
    ShellFixture app(metronomeAt(100));
    // A song is started straight through the context, so something other than the metronome plays
    // when Space is pressed.
    app.context().play(liveSong(buildMeter(3, 4), 90), NowPlaying{.source = PlaySource::Song, .songId = "x"});
    app.window().setFocus();
    press(app, Qt::Key_Space);
    EXPECT_TRUE(metronomePlays(app));
}

TEST(MetronomeTempo, SevenEightByGroupsCountsEighthsAndMarksTheBeat)
{
    // Seven eighths grouped 2+2+3 at 240 per eighth make three beats over seven eighths, so the
    // beat is 240 * 3 / 7 ≈ 102.9 bpm. Allegro then sets 308 eighths, which makes the beat 308 * 3
    // / 7 = 132, so markings are chosen by the beat's rate.
    ShellFixture app(metronomeAt(240, buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group")));
    EXPECT_TRUE(showsText(app, QString::fromUtf8("♪ = 240 · Andante")));
    EXPECT_TRUE(showsText(app, QString::fromUtf8("beat ≈ 102.9 bpm")));
    EXPECT_TRUE(app.find<QPushButton>("Andante")->property("selected").toBool());
    app.click("Allegro");
    EXPECT_EQ(app.context().settings().bpm, 308);
    EXPECT_TRUE(showsText(app, QString::fromUtf8("beat ≈ 132 bpm")));
}

TEST(MetronomeTempo, MarkingsAndButtonsSetThePlainTempo)
{
    ShellFixture app(metronomeAt(100));
    // In 4/4 the note is a quarter and the beat equals the tempo, so Presto sets 184 directly, and
    // minus 5 then plus 1 leaves 180.
    EXPECT_TRUE(showsText(app, QString::fromUtf8("♩ = 100 · Andante")));
    EXPECT_TRUE(app.find<QPushButton>("Andante")->property("selected").toBool());
    EXPECT_EQ(app.find<QPushButton>("Presto")->toolTip(), "Presto, beat 184 bpm");
    app.click("Presto");
    EXPECT_EQ(app.context().settings().bpm, 184);
    app.click("minus 5 bpm");
    app.click("plus 1 bpm");
    EXPECT_EQ(app.context().settings().bpm, 180);
    EXPECT_TRUE(showsText(app, "180"));
}

TEST(MetronomeMeter, ChangingSevenEightToFourFourRebuildsAndKeepsThePolyrhythm)
{
    // A swung 7/8 with an enabled five-count polyrhythm, so the test can see which parts a rebuild
    // to 4/4 resets and which it keeps.
    Rhythm rhythm = buildMeter(7, 8);
    rhythm.swing = 0.2;
    rhythm.poly = Polyrhythm{.kind = "poly", .on = true, .count = 5, .volume = 0.7};
    ShellFixture app(metronomeAt(200, rhythm));
    ASSERT_NE(app.find("Grouping"), nullptr);
    app.click("4/4");
    const Rhythm& now = app.context().settings().rhythm;
    ASSERT_EQ(now.beats.size(), 4u);
    EXPECT_EQ(now.beats[0].accent, kStrong);
    EXPECT_EQ(now.beats[1].accent, kNormal);
    EXPECT_EQ(now.swing, 0);
    ASSERT_TRUE(now.poly);
    EXPECT_EQ(now.poly->count, 5);
    EXPECT_EQ(app.find("Grouping"), nullptr);
    EXPECT_EQ(app.find("Click on"), nullptr);
}

TEST(MetronomeMeter, OnlyAGroupingThatFillsTheBarRebuildsIt)
{
    ShellFixture app(metronomeAt(200, buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group")));
    auto* grouping = app.find<QLineEdit>("Grouping");
    grouping->setFocus();
    grouping->selectAll();
    // 3+3 adds up to six eighths, short of the seven in the bar, so the field keeps the typed text
    // while the stored rhythm stays 2+2+3; 3+2+2 fills the bar and rebuilds it as three beats.
    QTest::keyClicks(grouping, "3+3");
    EXPECT_EQ(groupingText(app.context().settings().rhythm), "2+2+3");
    EXPECT_EQ(grouping->text(), "3+3");
    grouping->selectAll();
    QTest::keyClicks(grouping, "3+2+2");
    EXPECT_EQ(groupingText(app.context().settings().rhythm), "3+2+2");
    EXPECT_EQ(app.context().settings().rhythm.beats.size(), 3u);
}

TEST(MetronomeMeter, TheSubdivisionChoiceIsTheScreensOwnAndStartsAsBeatsOnly)
{
    ShellFixture app(metronomeAt(100));
    auto* subdivision = app.find<QComboBox>("Subdivision");
    ASSERT_NE(subdivision, nullptr);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // pick would emit it.
    subdivision->setCurrentIndex(subdivision->findText("Swing eighths"));
    emit subdivision->activated(subdivision->currentIndex());
    EXPECT_EQ(app.context().settings().rhythm.beats[0].subs, 2);
    EXPECT_EQ(app.context().settings().rhythm.swing, 0.33);

    // A rebuild applies the chosen pattern again, swing included.
    app.click("3/4");
    EXPECT_EQ(app.context().settings().rhythm.beats[0].subs, 2);
    EXPECT_EQ(app.context().settings().rhythm.swing, 0.33);

    // After leaving for Song maps and coming back, the choice starts again at Beats only, so the
    // next rebuild uses one subdivision per beat.
    app.click("Song maps");
    app.click("Metronome");
    EXPECT_EQ(app.find<QComboBox>("Subdivision")->currentText(), "Beats only");
    app.click("4/4");
    EXPECT_EQ(app.context().settings().rhythm.beats[0].subs, 1);
}

TEST(MetronomeGrid, ClickingABeatCyclesItsAccent)
{
    ShellFixture app(metronomeAt(100));
    // The cycle from the strong first beat of a fresh 4/4 bar is normal, soft, silent, then strong
    // again; the button's name carries the current accent, so it is rebuilt from the value read
    // before each click.
    const std::vector<int> expected = {kNormal, kSoft, kSilent, kStrong};
    for (int accent : expected) {
        const int before = app.context().settings().rhythm.beats[0].accent;
        app.click(QString("beat 1, accent %1").arg(before));
        EXPECT_EQ(app.context().settings().rhythm.beats[0].accent, accent);
    }
}

TEST(MetronomeSaveAsSong, ACancelledPromptAddsNothing)
{
    ShellFixture app(metronomeAt(100));
    const size_t songs = app.context().songs().size();
    // Queued before the click so that it runs while the prompt is open, and rejects whatever
    // dialog is modal at that moment.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    app.click("Save as song");
    EXPECT_EQ(app.context().songs().size(), songs);
    EXPECT_EQ(app.context().settings().tab, "metronome");
}

TEST(MetronomeSaveAsSong, ANamedSongHoldsTheSettingsAndOpensSongMaps)
{
    ShellFixture app(metronomeAt(100));
    const size_t songs = app.context().songs().size();
    QString suggested;
    // Records the suggested name, made from the meter and tempo, replaces it and accepts; if no
    // field is found it does nothing, and the later checks fail.
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        auto* field = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        if (field == nullptr)
            return;
        suggested = field->text();
        field->setText("Groove");
        qobject_cast<QDialog*>(dialog)->accept();
    });
    app.click("Save as song");
    EXPECT_EQ(suggested, "4/4 at 100");
    ASSERT_EQ(app.context().songs().size(), songs + 1);
    const Song& song = app.context().songs().back();
    EXPECT_EQ(song.name, "Groove");
    ASSERT_EQ(song.sections.size(), 1u);
    EXPECT_EQ(song.sections[0].name, "Section 1");
    EXPECT_EQ(song.sections[0].bars, 8);
    EXPECT_EQ(song.sections[0].bpm, 100);
    EXPECT_EQ(app.context().settings().tab, "songs");
}

TEST(MetronomePlayback, EditsWhilePlayingReachTheEngineWithoutARestart)
{
    ShellFixture app(metronomeAt(120));
    // Half a second into play the tempo is raised by 5; 1.5 s later the engine's last event must
    // carry 125 while the metronome still plays, so the edit reached the engine without a stop.
    app.click("Start");
    app.run(0.5);
    app.click("plus 5 bpm");
    app.run(1.5);
    ASSERT_TRUE(metronomePlays(app));
    const PlayEvent last = app.context().engine().recent().back();
    EXPECT_EQ(last.bpm, 125);
    EXPECT_EQ(app.find("Stop")->toolTip(), "Stop (Space)");
}
