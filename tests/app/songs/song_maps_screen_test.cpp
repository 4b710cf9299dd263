/*
 * Drives the Song maps screen through its widgets in a full shell window and checks the songs,
 * setlists and playback state that the shared context then holds. SongsApp opens the shell on the
 * songs tab with the given songs and the demo setlists. Its helpers find visible widgets by
 * accessible name in on-screen order and flush pending events so new controls exist before they
 * are looked up. They also answer modal dialogs from timers that must be armed before the click
 * that opens them. Playback tests advance time with run() and read the sounding beat from the
 * context.
 */
#include "app/shell/shell_fixture.h"

#include "app/controls/choice_button.h"
#include "app/songs/rhythm_choices.h"
#include "app/songs/song_maps_screen.h"
#include "library/demo.h"
#include "library/song_file.h"
#include "rhythm/meter.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

namespace {

// Storing the songs tab as the open one makes the shell start on this screen. The demo setlists
// come along so that deleting and importing songs can be checked against them.
StoredState onSongMaps(std::vector<Song> songs = demoSongs())
{
    StoredState state;
    state.settings.tab = "songs";
    state.songs = std::move(songs);
    state.setlists = demoSetlists();
    return state;
}

// A long song: twelve sections in meters, a tāl and a sūḷādi tāḷam, some ramped, one looping.
Song twelveSections()
{
    // Starting from the demo song means every field not set below keeps the demo's value.
    Song song = demoSongs()[0];
    song.id = "long";
    song.name = "A long song map with twelve sections and a name that needs two lines";
    const Rhythm teentaal = *rhythmForChoice("h:teentaal");
    const Rhythm dhruva = *rhythmForChoice("c:dhruva:sankeerna");
    song.sections.clear();
    const char* names[] = {"Intro",    "Verse 1", "Pre-chorus", "Chorus", "Verse 2",           "Pre-chorus 2",
                           "Chorus 2", "Solo",    "Breakdown",  "Bridge", "Last chorus twice", "Outro"};
    // Section 7 is Tīntāl, 8 a Dhruva tāḷam with zero bars, 9 a 7/8 grouped 2+2+3, and the first
    // 4/4. Every other section repeats the rhythm of the one before it. Tempos run from 96 to 107,
    // and sections 2, 5, 8 and 11 ramp to 120.5.
    for (int i = 0; i < 12; ++i) {
        const Rhythm& rhythm = i == 7                  ? teentaal
                               : i == 8                ? dhruva
                               : song.sections.empty() ? buildMeter(4, 4)
                                                       : song.sections.back().rhythm;
        song.sections.push_back(
            Section{.id = "s" + std::to_string(i),
                    .name = names[i],
                    .rhythm = i == 9 ? buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group") : rhythm,
                    .bpm = 96.0 + i,
                    .bpmEnd = i % 3 == 2 ? std::optional<double>(120.5) : std::nullopt,
                    .bars = i == 8 ? 0 : 2});
    }
    return song;
}

// A shell showing the Song maps screen.
struct SongsApp : ShellFixture {
    // The default is the demo songs in a 1180 by 820 window; layout tests pass narrower sizes.
    explicit SongsApp(std::vector<Song> songs = demoSongs(), QSize size = {1180, 820})
        : ShellFixture(onSongMaps(std::move(songs)), size)
    { }

    // Scans every child widget for the one whose C++ type is SongMapsScreen, and throws when the
    // screen is not shown.
    SongMapsScreen& screen()
    {
        for (QWidget* widget : window().findChildren<QWidget*>())
            if (auto* screen = dynamic_cast<SongMapsScreen*>(widget))
                return *screen;
        throw std::runtime_error("no Song maps screen");
    }

    // Finds, in the context's song list, the song whose id the screen reports as selected. Tests
    // therefore read the stored result of an edit rather than a widget's text. Throws when no song
    // matches.
    const Song& selected()
    {
        const auto& songs = context().songs();
        const auto found = std::find_if(songs.begin(), songs.end(),
                                        [this](const Song& song) { return song.id == screen().selectedId(); });
        if (found == songs.end())
            throw std::runtime_error("no song selected");
        return *found;
    }

    // Every shown widget of type T with this accessible name, top to bottom.
    template <class T = QWidget>
    std::vector<T*> all(const QString& name)
    {
        settle();
        std::vector<T*> found;
        // Only widgets visible in the window count. The stable sort by window y keeps widgets on
        // one row in findChildren order, so front() is the topmost, the first section's when each
        // section has one.
        for (T* widget : window().findChildren<T*>())
            if (widget->accessibleName() == name && widget->isVisibleTo(&window()))
                found.push_back(widget);
        std::stable_sort(found.begin(), found.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(&window(), QPoint()).y() < b->mapTo(&window(), QPoint()).y();
        });
        return found;
    }

    // The button named `name` in the block of the section called `section`.
    QAbstractButton* sectionButton(const QString& section, const QString& name)
    {
        // A match is a button whose parent widget holds a Section name field showing `section`.
        // The topmost such button wins.
        for (QAbstractButton* button : all<QAbstractButton>(name))
            for (auto* field : button->parentWidget()->findChildren<QLineEdit*>())
                if (field->accessibleName() == "Section name" && field->text() == section)
                    return button;
        throw std::runtime_error("no " + name.toStdString() + " for " + section.toStdString());
    }

    // New controls are shown, and laid out, once the events waiting for them ran.
    void settle() { QApplication::processEvents(); }

    // The song list's buttons, in list order.
    std::vector<ChoiceButton*> rows()
    {
        settle();
        std::vector<ChoiceButton*> found;
        // Rows are told apart by their object name and sorted by global y, so index 0 is the top
        // row of the list.
        for (auto* button : window().findChildren<ChoiceButton*>())
            if (button->objectName() == "songRow" && button->isVisibleTo(&window()))
                found.push_back(button);
        std::stable_sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        return found;
    }

    // Types `text` into a field and leaves it, as a user does.
    void typeAndLeave(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        field->clearFocus();
    }

    // Runs `answer` on the next modal dialog of type T once it is open.
    template <class T>
    static void whenOpen(std::function<void(T*)> answer, int triesLeft = 500)
    {
        // Polls every 10 ms, at most 500 more times, which is about five seconds. The timer keeps
        // firing while a modal dialog runs its own event loop, so it can answer a dialog opened by
        // a click that has not returned yet. If no dialog of type T opens in time, nothing is
        // answered.
        QTimer::singleShot(10, [answer, triesLeft] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
                return answer(dialog);
            if (triesLeft > 0)
                whenOpen<T>(answer, triesLeft - 1);
        });
    }

    // Answers the next message box or question with `button`; returns what it said.
    std::shared_ptr<QString> answerMessage(QMessageBox::StandardButton button)
    {
        // The text is shared so the caller can read it after the dialog has closed and the click
        // has returned. It stays empty if no message box opens.
        auto said = std::make_shared<QString>();
        whenOpen<QMessageBox>([said, button](QMessageBox* box) {
            *said = box->text();
            box->button(button)->click();
        });
        return said;
    }

    // Chooses `path` in the next file chooser.
    void answerChooser(const std::string& path)
    {
        whenOpen<QFileDialog>([path](QFileDialog* dialog) {
            dialog->selectFile(QString::fromStdString(path));
            // accept is called through QDialog, where it is public; since it is virtual, the file
            // dialog's own accept still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    bool songPlays()
    {
        // True only while something plays and its source is a song, not another source such as a
        // setlist.
        const auto& playing = context().playing();
        return playing && playing->source == PlaySource::Song;
    }
};

} // namespace

// The demo song is the only row, selected, and its duration reads 0:56. Setting the first
// section's bars to 0 turns both the row's description and the duration label to open-ended, and
// shows exactly one loops label.
TEST(SongMapsScreen, TheDemoSongReadsFiveSectionsIn56SecondsAndOpenEndedOnceASectionLoops)
{
    SongsApp app;
    const auto rows = app.rows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0]->accessibleName().toStdString(), "Example: rock song map");
    EXPECT_EQ(rows[0]->accessibleDescription().toStdString(), "5 sections · 0:56");
    EXPECT_TRUE(rows[0]->selected());
    EXPECT_EQ(app.find<QLineEdit>("Song name")->text().toStdString(), "Example: rock song map");
    // What a screen reader reads for the duration.
    auto duration = [&app] {
        auto* label = app.window().findChild<QLabel*>("songDuration");
        return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(duration(), "0:56");
    auto loopsShown = [&app] {
        int shown = 0;
        for (auto* label : app.window().findChildren<QLabel*>("loops"))
            shown += label->isVisibleTo(&app.window());
        return shown;
    };
    EXPECT_EQ(loopsShown(), 0);

    app.typeAndLeave(app.all<QLineEdit>("bars").front(), "0");
    EXPECT_EQ(app.selected().sections[0].bars, 0);
    EXPECT_EQ(app.rows()[0]->accessibleDescription().toStdString(), "5 sections · open-ended");
    EXPECT_EQ(duration(), "open-ended");
    EXPECT_EQ(loopsShown(), 1);
}

// The demo's last section ramps to 84, so the added section continues in its 4/4 at 84 rather than
// at that section's starting tempo. It gets the default 8 bars and no ramp.
TEST(SongMapsScreen, ANewSectionGoesOnWhereTheLastOneEnded)
{
    SongsApp app;
    app.click("+ Section");
    const Song& song = app.selected();
    ASSERT_EQ(song.sections.size(), 6U);
    const Section& added = song.sections[5];
    EXPECT_EQ(added.name, "Section 6");
    EXPECT_EQ(added.rhythm.num, 4);
    EXPECT_EQ(added.rhythm.den, 4);
    EXPECT_EQ(added.bpm, 84);
    EXPECT_EQ(added.bars, 8);
    EXPECT_FALSE(added.bpmEnd);
    EXPECT_EQ(app.all<QLineEdit>("Section name").back()->text().toStdString(), "Section 6");
    EXPECT_EQ(app.rows()[0]->accessibleDescription().toStdString().substr(0, 10), "6 sections");
}

TEST(SongMapsScreen, SectionButtonsMoveCopyAndDeleteAndPassTheEnds)
{
    SongsApp app;
    auto names = [&app] {
        std::vector<std::string> names;
        for (const Section& section : app.selected().sections)
            names.push_back(section.name);
        return names;
    };
    // The topmost Move up belongs to the first section, so clicking it changes nothing; the Move
    // down that follows swaps Intro and Verse.
    QTest::mouseClick(app.all<QAbstractButton>("Move up").front(), Qt::LeftButton); // disabled at the top
    QTest::mouseClick(app.all<QAbstractButton>("Move down").front(), Qt::LeftButton);
    EXPECT_EQ(names(), (std::vector<std::string>{"Verse", "Intro", "Chorus", "Bridge (7/8)", "Outro (rit.)"}));
    // Index 3 is now the bridge's button. Its copy lands right after it with its own id and the
    // 7/8 rhythm.
    QTest::mouseClick(app.all<QAbstractButton>("Duplicate section")[3], Qt::LeftButton);
    EXPECT_EQ(names()[4], "Bridge (7/8) (copy)");
    EXPECT_NE(app.selected().sections[4].id, app.selected().sections[3].id);
    EXPECT_EQ(app.selected().sections[4].rhythm.num, 7);
    // Five sections plus the copy make six, so deleting the topmost six times empties the song. An
    // empty song lasts 0:00.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(app.all<QAbstractButton>("Delete section").front(), Qt::LeftButton);
    EXPECT_TRUE(app.selected().sections.empty());
    EXPECT_EQ(app.rows()[0]->accessibleDescription().toStdString(), "0 sections · 0:00");
}

TEST(SongMapsScreen, TheRampStartsAtTheSectionsTempoAndEndsWhereItIsSet)
{
    SongsApp app;
    // The first ramp button is the intro's. Turning it on sets the end tempo to the section's own
    // 120, so the strip reads 120→120 until an end of 132 is typed. The demo outro already ramps,
    // so two end fields show, and turning the intro's ramp off removes its field again.
    auto* ramp = app.all<QAbstractButton>("ramp").front();
    QTest::mouseClick(ramp, Qt::LeftButton);
    ASSERT_TRUE(app.selected().sections[0].bpmEnd);
    EXPECT_EQ(*app.selected().sections[0].bpmEnd, 120);
    const auto ends = app.all<QLineEdit>("end bpm");
    ASSERT_EQ(ends.size(), 2U); // the outro's ramp and this one
    EXPECT_EQ(ends.front()->text().toStdString(), "120");
    app.click("Start");
    app.settle();
    auto* intro = app.find<ChoiceButton>("Intro"); // the strip's button
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->accessibleDescription().toStdString(), "4 bars · 120→120");
    app.typeAndLeave(app.all<QLineEdit>("end bpm").front(), "132");
    app.settle();
    EXPECT_EQ(app.find<ChoiceButton>("Intro")->accessibleDescription().toStdString(), "4 bars · 120→132");
    EXPECT_EQ(*app.selected().sections[0].bpmEnd, 132);
    QTest::mouseClick(ramp, Qt::LeftButton);
    EXPECT_FALSE(app.selected().sections[0].bpmEnd);
    EXPECT_EQ(app.all<QLineEdit>("end bpm").size(), 1U);
}

// Answering No leaves the song in place; the question names the song in quotes. After Yes the song
// is gone, the demo setlist stays but lists no song, and the editor's name field disappears.
// Create one then makes a New song whose eight 4/4 bars at 100 bpm last 32 × 0.6 s = 19.2 s, shown
// as 0:19.
TEST(SongMapsScreen, DeletingTheDemoSongEmptiesTheDemoSetlistAfterAskingOnlyOnYes)
{
    SongsApp app;
    auto asked = app.answerMessage(QMessageBox::No);
    app.click("Delete");
    EXPECT_EQ(asked->toStdString(), "Delete \"Example: rock song map\"?");
    EXPECT_EQ(app.context().songs().size(), 1U);

    app.answerMessage(QMessageBox::Yes);
    app.click("Delete");
    EXPECT_TRUE(app.context().songs().empty());
    ASSERT_EQ(app.context().setlists().size(), 1U);
    EXPECT_TRUE(app.context().setlists()[0].songIds.empty());
    EXPECT_TRUE(app.rows().empty());
    EXPECT_EQ(app.find("Song name"), nullptr);

    app.click("Create one");
    ASSERT_EQ(app.context().songs().size(), 1U);
    EXPECT_EQ(app.selected().name, "New song");
    EXPECT_EQ(app.rows()[0]->accessibleDescription().toStdString(), "1 sections · 0:19");
}

TEST(SongMapsScreen, DuplicateAppendsACopyAndSelectsIt)
{
    SongsApp app;
    const std::string original = app.screen().selectedId();
    // Duplicate appends the copy as the second row and selects it, and its sections keep the
    // original's ids. Clicking the first row selects the original again.
    app.click("Duplicate");
    ASSERT_EQ(app.context().songs().size(), 2U);
    EXPECT_NE(app.screen().selectedId(), original);
    EXPECT_EQ(app.selected().name, "Example: rock song map (copy)");
    EXPECT_EQ(app.selected().sections[0].id, app.context().songs()[0].sections[0].id);
    ASSERT_EQ(app.rows().size(), 2U);
    EXPECT_TRUE(app.rows()[1]->selected());
    EXPECT_FALSE(app.rows()[0]->selected());
    QTest::mouseClick(app.rows()[0], Qt::LeftButton);
    EXPECT_EQ(app.screen().selectedId(), original);
}

TEST(SongMapsScreen, ImportAddsTheFilesSongsAndSetlistsWithNewIdsOrNothingWithAMessage)
{
    // The good file holds the demo song, a second song, and a setlist naming both by their ids.
    // The bad file declares another format.
    QTemporaryDir folder;
    Song second = demoSongs()[0];
    second.id = "second";
    second.name = "Second";
    Setlist both{.id = "both", .name = "Both", .songIds = {"demo-rock", "second"}};
    const std::string good = folder.filePath("two.json").toStdString();
    std::ofstream(good) << exportSongs({demoSongs()[0], second}, {both});
    const std::string bad = folder.filePath("other.json").toStdString();
    std::ofstream(bad) << R"({"format":"something else","songs":[]})";

    SongsApp app;
    // Both answers are armed before the click. The chooser opens first and picks the bad file,
    // then the message box opens and is closed with OK; no song or setlist is added.
    app.answerChooser(bad);
    auto said = app.answerMessage(QMessageBox::Ok);
    app.click("Import");
    EXPECT_EQ(said->toStdString(), kNotSongFileMessage);
    EXPECT_EQ(app.context().songs().size(), 1U);
    EXPECT_EQ(app.context().setlists().size(), 1U);

    // Imported songs are appended with ids unlike those in the file. The setlist's ids are
    // rewritten to the new ones in the same order, and the first imported song, row 1, is
    // selected.
    app.answerChooser(good);
    app.click("Import");
    const auto& songs = app.context().songs();
    ASSERT_EQ(songs.size(), 3U);
    EXPECT_EQ(songs[1].name, "Example: rock song map");
    EXPECT_EQ(songs[2].name, "Second");
    for (const Song& song : {songs[1], songs[2]})
        EXPECT_TRUE(song.id != "demo-rock" && song.id != "second") << song.id;
    ASSERT_EQ(app.context().setlists().size(), 2U);
    EXPECT_EQ(app.context().setlists()[1].songIds, (std::vector<std::string>{songs[1].id, songs[2].id}));
    EXPECT_EQ(app.screen().selectedId(), songs[1].id);
    ASSERT_EQ(app.rows().size(), 3U);
    EXPECT_TRUE(app.rows()[1]->selected());
}

TEST(SongMapsScreen, TheSignatureFieldTakesAWholeSignatureAndRestoresAnythingElse)
{
    struct Case {
        const char* typed;
        int num;
        int den;
        const char* shown;
    };
    // Only a whole, valid signature is taken, and spaces around or inside it are ignored. A dash
    // instead of a slash, a zero numerator, a denominator of 7, or an eleven-digit numerator each
    // leave the section in 4/4 and put 4/4 back in the field.
    for (const Case& c : {Case{"7 / 8", 7, 8, "7/8"}, Case{"7-8", 4, 4, "4/4"}, Case{"0/4", 4, 4, "4/4"},
                          Case{" 5/4 ", 5, 4, "5/4"}, Case{"12/7", 4, 4, "4/4"}, Case{"99999999999/4", 4, 4, "4/4"}}) {
        SongsApp app;
        QLineEdit* field = app.all<QLineEdit>("Time signature").front();
        app.typeAndLeave(field, c.typed);
        const Rhythm& rhythm = app.selected().sections[0].rhythm;
        EXPECT_EQ(rhythm.num, c.num) << c.typed;
        EXPECT_EQ(rhythm.den, c.den) << c.typed;
        EXPECT_EQ(app.all<QLineEdit>("Time signature").front()->text().toStdString(), c.shown) << c.typed;
    }
}

TEST(SongMapsScreen, SevenEighthsGroupTwoTwoThreeOnEveryEighthUntilAGroupingIsTyped)
{
    // At first only the demo bridge shows a grouping field. Typing 7/8 into the first section
    // gives seven beats, clicked on each eighth, with 2+2+3 as the grouping text. A rejected 7-8
    // then restores 7/8, the current value, not 4/4.
    SongsApp app;
    EXPECT_EQ(app.all<QLineEdit>("Grouping").size(), 1U); // the bridge's
    app.typeAndLeave(app.all<QLineEdit>("Time signature").front(), "7 / 8");
    const Rhythm& seven = app.selected().sections[0].rhythm;
    EXPECT_EQ(seven.beats.size(), 7U);
    EXPECT_EQ(groupingText(seven), "2+2+3");
    EXPECT_EQ(clickMode(seven), "note");

    app.typeAndLeave(app.all<QLineEdit>("Time signature").front(), "7-8");
    EXPECT_EQ(app.selected().sections[0].rhythm.num, 7);
    EXPECT_EQ(app.all<QLineEdit>("Time signature").front()->text().toStdString(), "7/8");

    // A typed grouping turns the beats into three groups, clicked by group. Then 3+3 adds up to 6,
    // not 7, so the builder's 2+2+3 comes back while clicking stays by group.
    QLineEdit* grouping = app.all<QLineEdit>("Grouping").front();
    EXPECT_EQ(grouping->placeholderText().toStdString(), "2+2+3");
    app.typeAndLeave(grouping, "3+2+2");
    const Rhythm& grouped = app.selected().sections[0].rhythm;
    EXPECT_EQ(grouped.beats.size(), 3U);
    EXPECT_EQ(groupingText(grouped), "3+2+2");
    app.typeAndLeave(app.all<QLineEdit>("Grouping").front(), "3+3");
    EXPECT_EQ(groupingText(app.selected().sections[0].rhythm), "2+2+3"); // the builder's own, still by group
    EXPECT_EQ(clickMode(app.selected().sections[0].rhythm), "group");
}

TEST(SongMapsScreen, ATalaHidesTheSignatureAndASubdivisionStaysShown)
{
    SongsApp app;
    auto* rhythm = app.all<QComboBox>("Rhythm").front();
    EXPECT_EQ(rhythm->currentText().toStdString(), "Time signature");
    const int teentaal = rhythm->findText(QString::fromUtf8("Tīntāl (16)"));
    ASSERT_GE(teentaal, 0);
    // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
    // pick would emit it.
    rhythm->setCurrentIndex(teentaal);
    emit rhythm->activated(teentaal);
    // Choosing Tīntāl for the first section sets its tāl id and tabla voice and hides that
    // section's signature field, leaving four of five.
    EXPECT_EQ(app.selected().sections[0].rhythm.taalId, "h:teentaal");
    EXPECT_EQ(app.selected().sections[0].rhythm.voice, "tabla");
    EXPECT_EQ(app.all<QLineEdit>("Time signature").size(), 4U);
    EXPECT_EQ(app.all<QComboBox>("Rhythm").front()->currentText().toStdString(), "Tīntāl (16)");

    // The first Subdivision box now shown edits the second section. Picking Triplets gives that
    // section's first beat three subdivisions, and the box then shows Triplets instead of its
    // prompt.
    auto* subdivision = app.all<QComboBox>("Subdivision").front();
    EXPECT_EQ(subdivision->currentText().toStdString(), "Subdivision…");
    const int triplets = subdivision->findText("Triplets");
    ASSERT_GE(triplets, 0);
    subdivision->setCurrentIndex(triplets);
    emit subdivision->activated(triplets);
    EXPECT_EQ(app.selected().sections[1].rhythm.beats[0].subs, 3);
    EXPECT_EQ(app.all<QComboBox>("Subdivision").front()->currentText().toStdString(), "Triplets");
}

TEST(SongMapsScreen, EditsWhilePlayingAreHeardFromTheNextBeat)
{
    SongsApp app;
    app.click("Start");
    ASSERT_TRUE(app.songPlays());
    EXPECT_EQ(app.find<QAbstractButton>("Stop")->accessibleName().toStdString(), "Stop");
    app.run(2.3); // past the count-in, into the intro
    ASSERT_TRUE(app.context().now().beat);
    EXPECT_EQ(app.context().now().beat->section, 0);
    // A tempo typed while the intro plays is heard within 1.5 s, still in the intro and without
    // stopping the song.
    app.typeAndLeave(app.all<QLineEdit>("bpm").front(), "90");
    app.run(1.5);
    EXPECT_EQ(app.context().now().beat->section, 0);
    EXPECT_EQ(app.context().now().beat->bpm, 90);
    EXPECT_TRUE(app.songPlays());
}

TEST(SongMapsScreen, HereJumpsToTheSectionWhileTheSongPlays)
{
    SongsApp app;
    // Jump buttons appear only while a song plays, one per section. Jumping to the bridge, section
    // index 3, starts it at bar index 0, which the strip shows as bar 1 of 4, and moves the
    // strip's selection to it. After Stop, Play from this section on the chorus starts the song at
    // section 2.
    EXPECT_EQ(app.all<QAbstractButton>("Jump here now").size(), 0U);
    app.click("Start");
    app.run(2.3); // past the count-in
    const auto here = app.all<QAbstractButton>("Jump here now");
    ASSERT_EQ(here.size(), 5U);
    app.sectionButton("Bridge (7/8)", "Jump here now")->click(); // below the fold, past the mouse
    app.run(1.0);                                                // the jump is heard from the next beat planned
    ASSERT_TRUE(app.context().now().beat);
    EXPECT_EQ(app.context().now().beat->section, 3);
    EXPECT_EQ(app.context().now().beat->bar, 0);
    EXPECT_TRUE(app.songPlays());
    app.settle();
    EXPECT_TRUE(app.find<ChoiceButton>("Bridge (7/8)")->selected());
    EXPECT_FALSE(app.find<ChoiceButton>("Intro")->selected());
    // The strip's live labels carry no fixed name: a screen reader reads their text.
    const auto stripText = [&app](const char* objectName) {
        auto* label = app.window().findChild<QLabel*>(objectName);
        return label == nullptr ? std::string("(none)") : label->text().toStdString();
    };
    EXPECT_EQ(stripText("stripSection"), "Bridge (7/8)");
    EXPECT_EQ(stripText("stripBar"), "bar 1 / 4");

    app.click("Stop");
    EXPECT_FALSE(app.context().playing());
    app.sectionButton("Chorus", "Play from this section")->click();
    EXPECT_TRUE(app.songPlays());
    app.run(3);
    EXPECT_EQ(app.context().now().beat->section, 2);
}

TEST(SongMapsScreen, ASongPlayingFromASetlistShowsStartWhichEndsTheRun)
{
    SongsApp app;
    bool handedOver = false;
    // A song started from a setlist carries an end handler. The screen still offers Start and no
    // jump buttons; Start replays the selected song as a song on its own and clears the handler
    // without calling it.
    app.context().play(app.selected(), NowPlaying{.source = PlaySource::Setlist, .setlistId = "demo-set"});
    app.context().onEnd() = [&handedOver] { handedOver = true; };
    EXPECT_NE(app.find("Start"), nullptr);
    EXPECT_EQ(app.all<QAbstractButton>("Jump here now").size(), 0U);
    app.click("Start");
    ASSERT_TRUE(app.songPlays());
    EXPECT_EQ(app.context().playing()->songId, app.screen().selectedId());
    EXPECT_FALSE(app.context().onEnd());
    EXPECT_FALSE(handedOver);
}

TEST(SongMapsScreen, TypingANameChangesOneRowAndRebuildsNoControl)
{
    std::vector<Song> songs;
    // With two hundred songs, any rebuild of the list or editor would replace widgets. The test
    // compares widget pointers from before and after the typing.
    for (int i = 0; i < 200; ++i) {
        Song song = demoSongs()[0];
        song.id = "song-" + std::to_string(i);
        song.name = "Song " + std::to_string(i);
        songs.push_back(std::move(song));
    }
    SongsApp app(std::move(songs));
    // Rows may be added over several event-loop turns, so events are processed for up to 20 turns
    // until all 200 rows show.
    for (int turn = 0; turn < 20 && app.rows().size() < 200; ++turn)
        QApplication::processEvents();
    const auto rowsBefore = app.rows();
    ASSERT_EQ(rowsBefore.size(), 200U);
    const auto sectionFields = app.all<QLineEdit>("Section name");
    auto* name = app.find<QLineEdit>("Song name");
    name->setFocus();
    name->end(false);
    // Each keystroke renames the song at once. The same row and section-field objects must remain,
    // only the first row's name changes, and the cursor stays at the end of the text.
    QTest::keyClicks(name, " live");
    EXPECT_EQ(app.context().songs()[0].name, "Song 0 live");
    EXPECT_EQ(app.rows(), rowsBefore);
    EXPECT_EQ(app.all<QLineEdit>("Section name"), sectionFields);
    EXPECT_EQ(name->text().toStdString(), "Song 0 live");
    EXPECT_EQ(name->cursorPosition(), name->text().size());
    EXPECT_EQ(app.rows()[0]->accessibleName().toStdString(), "Song 0 live");
    EXPECT_EQ(app.rows()[1]->accessibleName().toStdString(), "Song 1");
}

TEST(SongMapsScreen, NoWindowWidthCutsOffTheListOrTheEditorStoppedOrPlaying)
{
    for (QSize size : {QSize(1180, 820), QSize(400, 800), QSize(360, 560)}) {
        // Each size shows the demo song and a twelve-section song. The report of widgets cut off
        // at the right must stay empty for the demo, after a ramp and an open-ended section
        // appear, and while the long song plays from its solo, section index 7.
        SongsApp app({demoSongs()[0], twelveSections()}, size);
        const std::string width = std::to_string(size.width()) + " px: ";
        EXPECT_EQ(app.clippedAtRight(), "") << width << "the demo song";
        QTest::mouseClick(app.all<QAbstractButton>("Move down").front(), Qt::LeftButton); // ramps and loops shown
        QTest::mouseClick(app.all<QAbstractButton>("ramp").front(), Qt::LeftButton);
        app.typeAndLeave(app.all<QLineEdit>("bars").front(), "0");
        EXPECT_EQ(app.clippedAtRight(), "") << width << "a ramp and a loop";

        QTest::mouseClick(app.rows()[1], Qt::LeftButton);
        ASSERT_EQ(app.selected().id, "long");
        app.click("Start");
        app.run(2.3);
        app.sectionButton("Solo", "Jump here now")->click();
        app.run(1.0);
        ASSERT_TRUE(app.context().now().beat);
        EXPECT_EQ(app.context().now().beat->section, 7);
        EXPECT_EQ(app.clippedAtRight(), "") << width << "twelve sections playing";
    }
}

TEST(SongMapsScreen, TabReachesEveryControlAndScrollsItClearOfTheBottomBar)
{
    SongsApp app(demoSongs(), {400, 800});
    app.settle();
    std::set<QWidget*> due;
    // The due widgets are the screen's widgets that take Tab focus, are enabled and visible, and
    // pass focus to no proxy. Each must be reached before Tab cycles back.
    for (QWidget* widget : app.screen().findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(&app.window()) &&
            widget->focusProxy() == nullptr)
            due.insert(widget);
    QWidget* view = nullptr;
    for (auto* area : app.window().findChildren<QScrollArea*>())
        if (area->widget() != nullptr && area->widget()->objectName() == "page")
            view = area->viewport();
    auto* bar = app.window().findChild<QWidget*>("bottomBar");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(bar, nullptr);
    // A focused control counts as hidden if it starts above the page's viewport or ends below the
    // top of the bottom bar, both in window coordinates.
    const int top = view->mapTo(&app.window(), QPoint()).y();
    const int bottom = bar->mapTo(&app.window(), QPoint()).y();

    QWidget* first = app.find("+ New");
    first->setFocus(Qt::TabFocusReason);
    due.erase(first);
    std::string hidden;
    // The cap of 300 presses ends the loop if Tab never returns to + New.
    for (int step = 0; step < 300; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        app.settle();
        QWidget* focused = QApplication::focusWidget();
        if (focused == first)
            break;
        due.erase(focused);
        const int y = focused->mapTo(&app.window(), QPoint()).y();
        if (app.screen().isAncestorOf(focused) && (y < top || y + focused->height() > bottom))
            hidden += focused->accessibleName().toStdString() + " at " + std::to_string(y) + "\n";
    }
    EXPECT_EQ(QApplication::focusWidget(), first) << "Tab came back to the first control";
    EXPECT_EQ(hidden, "");
    std::string missed;
    for (QWidget* widget : due)
        missed += widget->accessibleName().toStdString() + "\n";
    EXPECT_EQ(missed, "");
}
