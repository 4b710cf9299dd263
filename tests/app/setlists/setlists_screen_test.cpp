/*
 * Drives the setlists screen through SetlistsApp, a ShellFixture with helpers that read labels by
 * object name, collect visible buttons by accessible name and report the playing position in the
 * setlist with id gig. Each test builds its state with gig, mostly from one-bar songs that end by
 * themselves after a second. It then checks automatic advance after a pause, and that a stop, a
 * looping song or a new start during that pause is respected. It also covers row edits by
 * position, creating, renaming and deleting setlists, and that no window width clips the content.
 */
#include "app/shell/shell_fixture.h"

#include "app/controls/choice_button.h"
#include "library/demo.h"
#include "rhythm/meter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One bar of 4/4 at 240 without a count-in: a song that ends by itself after a second.
Song shortSong(const std::string& id, const std::string& name, bool loop = false)
{
    Song song;
    song.id = id;
    song.name = name;
    // Four beats at 240 bpm take a quarter second each, so a run of 1.5 s always passes the song's
    // end.
    song.sections = {
        Section{.id = id + "-s", .name = "All", .rhythm = buildMeter(4, 4), .bpm = 240, .bpmEnd = {}, .bars = 1}};
    song.loop = loop;
    // Each song's own notes text lets tests see which song the live panel shows.
    song.notes = name + " starts on the drummer's count";
    return song;
}

// Song ids may repeat or be empty; the songs vector supplies the songs they refer to.
StoredState gig(std::vector<std::string> songIds, bool autoAdvance, std::vector<Song> songs)
{
    StoredState state;
    state.settings.tab = "setlists";
    state.songs = std::move(songs);
    state.setlists = {
        Setlist{.id = "gig", .name = "Friday", .songIds = std::move(songIds), .autoAdvance = autoAdvance}};
    return state;
}

// A set of the songs One, Two and Three.
StoredState threeSongs(bool autoAdvance)
{
    return gig({"one", "two", "three"}, autoAdvance,
               {shortSong("one", "One"), shortSong("two", "Two"), shortSong("three", "Three")});
}

struct SetlistsApp : ShellFixture {
    // The default size is the main window's start size.
    explicit SetlistsApp(const StoredState& state, QSize size = {1180, 820}) : ShellFixture(state, size) { }

    // The text of the label `objectName`, which screen readers read as its name.
    std::string text(const QString& objectName)
    {
        for (auto* label : window().findChildren<QLabel*>(objectName))
            if (label->isVisibleTo(&window()))
                return label->text().toStdString();
        // Returned for a label that is missing or hidden, so tests can check that a panel is gone.
        return "(hidden)";
    }

    // The playing position of the setlist `gig`, or -1 while nothing of it plays.
    int position()
    {
        const auto& playing = context().playing();
        return playing && playing->source == PlaySource::Setlist && playing->setlistId == "gig" ? playing->index : -1;
    }

    // Lets the pause before the next song run out, with time to spare on a busy machine.
    bool nextSongStarts()
    {
        // Polls for anything playing; 3 s is well beyond the pause, so false means no song was
        // started.
        return QTest::qWaitFor([this] { return context().playing().has_value(); }, 3000);
    }

    // Plays the first song to its end: nothing plays then, and the live panel is gone.
    void playFirstToItsEnd()
    {
        click("Play One");
        // An ASSERT in a void helper returns only from the helper, so the calling test carries on
        // after a failure here.
        ASSERT_EQ(position(), 0);
        run(1.5);
        ASSERT_FALSE(context().playing());
        EXPECT_EQ(text("setPosition"), "(hidden)");
    }

    std::vector<QAbstractButton*> buttons(const QString& name)
    {
        std::vector<QAbstractButton*> found;
        for (auto* button : window().findChildren<QAbstractButton*>())
            if (button->accessibleName() == name && button->isVisibleTo(&window()))
                found.push_back(button);
        return found;
    }

    // Song ids of the first setlist, in list order, repeats included.
    std::vector<std::string> songIds() { return context().setlists().front().songIds; }
};

// Texts of all visible labels, for checks on labels that have no object name.
std::vector<std::string> labelTexts(QWidget& window)
{
    std::vector<std::string> texts;
    for (auto* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window))
            texts.push_back(label->text().toStdString());
    return texts;
}

TEST(SetlistsScreen, TheDemoSetlistListsTheDemoSongAndPlaysItWithItsStripAndNotes)
{
    StoredState first;
    first.settings.tab = "setlists";
    first.songs = demoSongs();
    first.setlists = demoSetlists();
    SetlistsApp app(first);
    // The demo setlist holds one song, is selected at start, and fills the name field and the
    // summary with its total length.
    EXPECT_EQ(app.find<ChoiceButton>("Example setlist")->accessibleDescription().toStdString(), "1 songs");
    EXPECT_TRUE(app.find<ChoiceButton>("Example setlist")->selected());
    EXPECT_EQ(app.find<QLineEdit>("Setlist name")->text().toStdString(), "Example setlist");
    EXPECT_EQ(app.text("setlistSummary"), "1 songs · 0:56");
    const auto texts = labelTexts(app.window());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "120 bpm · 0:56"), texts.end());
    EXPECT_NE(app.find<QLabel>("Example: rock song map"), nullptr);
    EXPECT_EQ(app.text("setPosition"), "(hidden)");

    app.click("Play Example: rock song map");
    // Starting the row fills the live panel with the position, the song's name and its notes.
    EXPECT_EQ(app.text("setPosition"), "Now 1 of 1");
    EXPECT_EQ(app.text("setSong"), "Example: rock song map");
    EXPECT_EQ(app.text("songNotes"), demoSongs().front().notes.value());
    app.run(2.3); // past the count-in
    EXPECT_EQ(app.text("stripSection"), "Intro");
    EXPECT_TRUE(app.find<ChoiceButton>("Intro")->selected());
    // With one song in the set there is neither a previous nor a next song to go to.
    EXPECT_FALSE(app.find<QAbstractButton>("Previous song")->isEnabled());
    EXPECT_FALSE(app.find<QAbstractButton>("Next song")->isEnabled());
}

TEST(SetlistsScreen, ASongThatEndsByItselfStartsTheNextAfterAPause)
{
    // With automatic start on, nothing plays one second into the pause, and the second song starts
    // once the pause is over.
    SetlistsApp app(threeSongs(true));
    app.playFirstToItsEnd();
    QTest::qWait(1000); // the pause is 1.2 s
    EXPECT_FALSE(app.context().playing());
    ASSERT_TRUE(app.nextSongStarts());
    EXPECT_EQ(app.position(), 1);
    EXPECT_EQ(app.text("setPosition"), "Now 2 of 3");
    EXPECT_EQ(app.text("setSong"), "Two");
    EXPECT_EQ(app.text("songNotes"), "Two starts on the drummer's count");

    // The last song ends the run.
    app.click("Next song");
    // Next song jumps to the third; after its end and a wait longer than the pause, nothing
    // follows.
    EXPECT_EQ(app.position(), 2);
    app.run(1.5);
    QTest::qWait(1500);
    EXPECT_FALSE(app.context().playing());
}

TEST(SetlistsScreen, WithoutAutomaticStartNothingMorePlays)
{
    SetlistsApp app(threeSongs(false));
    app.playFirstToItsEnd();
    QTest::qWait(1500);
    EXPECT_FALSE(app.context().playing());
    EXPECT_EQ(app.text("setPosition"), "(hidden)");

    // Switched on, the next song that ends hands over.
    app.click("Start the next song automatically");
    EXPECT_TRUE(app.context().setlists().front().autoAdvance);
    app.playFirstToItsEnd();
    EXPECT_TRUE(app.nextSongStarts());
    EXPECT_EQ(app.position(), 1);
}

TEST(SetlistsScreen, StopNeverStartsTheNextSong)
{
    // In the live panel, and from the header while another screen is shown.
    for (const bool fromHeader : {false, true}) {
        SetlistsApp app(threeSongs(true));
        app.click("Play One");
        app.run(0.5);
        if (fromHeader) {
            // On another tab the header's stop button shows, naming the setlist it stops.
            app.context().setSettings({.tab = "metronome"});
            auto* headerStop = app.window().findChild<QPushButton*>("headerStop");
            ASSERT_EQ(headerStop->text().toStdString(), "■ Stop setlist");
            QTest::mouseClick(headerStop, Qt::LeftButton);
        } else {
            app.click("Stop");
        }
        EXPECT_FALSE(app.context().playing());
        // Running past the song's end and waiting past the pause shows that the stop left no
        // pending start behind.
        app.run(1.0);
        QTest::qWait(1500);
        EXPECT_FALSE(app.context().playing()) << fromHeader;
    }
}

TEST(SetlistsScreen, AStopOrAnotherStartDuringThePauseIsNotOverridden)
{
    {
        SetlistsApp app(threeSongs(true));
        app.playFirstToItsEnd();
        QTest::qWait(500);
        // A stop during the pause cancels the pending start.
        app.context().stop();
        QTest::qWait(1500);
        EXPECT_FALSE(app.context().playing());
    }
    {
        SetlistsApp app(threeSongs(true));
        app.playFirstToItsEnd();
        QTest::qWait(500);
        app.context().setSettings({.tab = "metronome"});
        // A metronome started during the pause keeps playing and is not replaced by the next song.
        app.click("Start");
        ASSERT_EQ(app.context().playing()->source, PlaySource::Metronome);
        QTest::qWait(1500);
        EXPECT_EQ(app.context().playing()->source, PlaySource::Metronome);
    }
    {
        // Another song of the set chosen during the pause plays on; its own end hands over.
        SetlistsApp app(threeSongs(true));
        app.playFirstToItsEnd();
        QTest::qWait(500);
        app.click("Play Three");
        QTest::qWait(1500);
        EXPECT_EQ(app.position(), 2);
    }
}

TEST(SetlistsScreen, ALoopingSongStopsTheRun)
{
    // A looping song never ends by itself, so after 4 s and a further wait the set is still at its
    // first song.
    SetlistsApp app(gig({"loops", "two"}, true, {shortSong("loops", "Loops", true), shortSong("two", "Two")}));
    app.click("Play Loops");
    app.run(4.0);
    QTest::qWait(1500);
    EXPECT_EQ(app.position(), 0);
    EXPECT_EQ(app.text("setPosition"), "Now 1 of 2");
}

TEST(SetlistsScreen, TheSameSongTwiceMakesTwoRowsAndRemovingTheSecondKeepsTheFirst)
{
    // The set starts empty; the add box's first entry is its prompt, so Two follows One as item 2.
    SetlistsApp app(gig({}, false, {shortSong("one", "One"), shortSong("two", "Two")}));
    auto* add = app.find<QComboBox>("Add a song");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->itemText(0).toStdString(), "+ Add a song map…");
    for (int i = 0; i < 2; ++i) {
        const int index = add->findText("Two");
        ASSERT_EQ(index, 2);
        add->setCurrentIndex(index);
        // activated is emitted by hand because setCurrentIndex does not emit it; the box then
        // returns to its prompt, so the same song can be added again.
        emit add->activated(index);
        EXPECT_EQ(add->currentIndex(), 0); // back to its first entry
    }
    EXPECT_EQ(app.songIds(), (std::vector<std::string>{"two", "two"}));
    EXPECT_EQ(app.buttons("Play Two").size(), 2u);
    // Two one-bar songs at 240 bpm, a second each, make 0:02.
    EXPECT_EQ(app.text("setlistSummary"), "2 songs · 0:02");

    // Removing the second row removes that position only, not every row with the same id.
    QTest::mouseClick(app.buttons("Remove").at(1), Qt::LeftButton);
    EXPECT_EQ(app.songIds(), std::vector<std::string>{"two"});
    EXPECT_EQ(app.buttons("Play Two").size(), 1u);
}

TEST(SetlistsScreen, RowsMoveByPositionAndTheHighlightStaysOnThePlayingPosition)
{
    SetlistsApp app(threeSongs(false));
    auto ups = app.buttons("Move up");
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_FALSE(ups[0]->isEnabled()); // nothing above the first
    EXPECT_FALSE(app.buttons("Move down")[2]->isEnabled());
    app.click("Play Two");
    // Two plays at index 1, and its Move up button swaps it with One.
    QTest::mouseClick(app.buttons("Move up")[1], Qt::LeftButton);
    EXPECT_EQ(app.songIds(), (std::vector<std::string>{"two", "one", "three"}));
    // The playing position is a place in the list: One is at it now, and Three comes next.
    EXPECT_EQ(app.text("setPosition"), "Now 2 of 3");
    EXPECT_EQ(app.text("setSong"), "One");
    app.click("Next song");
    EXPECT_EQ(app.text("setSong"), "Three");
    // Previous from index 2 goes back to index 1.
    app.click("Previous song");
    EXPECT_EQ(app.position(), 1);
}

TEST(SetlistsScreen, NewRenameAndDeleteAfterAskingWhilePlaybackGoesOn)
{
    // One keeps playing while another setlist is created, renamed and deleted.
    SetlistsApp app(threeSongs(false));
    app.click("Play One");
    app.click("New setlist");
    ASSERT_EQ(app.context().setlists().size(), 2u);
    EXPECT_EQ(app.find<QLineEdit>("Setlist name")->text().toStdString(), "New setlist");
    // A new setlist starts empty, with automatic start off, and becomes the selected one.
    EXPECT_EQ(app.text("setlistSummary"), "0 songs · 0:00");
    EXPECT_FALSE(app.context().setlists().back().autoAdvance);
    // Typing appends to the name; each edit is stored, and the list button takes the new name.
    QTest::keyClicks(app.find<QLineEdit>("Setlist name"), " 2");
    EXPECT_EQ(app.context().setlists().back().name, "New setlist 2");
    EXPECT_NE(app.find<ChoiceButton>("New setlist 2"), nullptr);

    // Queues a zero-delay timer that finds the modal message box, records its question and clicks
    // the given button; it must be called before the click that opens the box, and its ASSERT ends
    // only the lambda.
    auto answer = [](QMessageBox::StandardButton button, std::string* question) {
        QTimer::singleShot(0, [button, question] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            *question = box->text().toStdString();
            box->button(button)->click();
        });
    };
    std::string question;
    answer(QMessageBox::No, &question);
    app.click("Delete setlist");
    EXPECT_EQ(question, "Delete setlist \"New setlist 2\"?");
    EXPECT_EQ(app.context().setlists().size(), 2u);

    answer(QMessageBox::Yes, &question);
    // Yes removes the setlist, and the editor then shows the prompt for having none selected.
    app.click("Delete setlist");
    EXPECT_EQ(app.context().setlists().size(), 1u);
    const auto texts = labelTexts(app.window());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No setlist selected. "), texts.end());
    EXPECT_EQ(app.position(), 0); // deleting does not stop playback

    // The prompt's button makes a setlist just as New setlist does.
    app.click("Create one");
    EXPECT_EQ(app.context().setlists().size(), 2u);
    EXPECT_EQ(app.find<QLineEdit>("Setlist name")->text().toStdString(), "New setlist");
}

} // namespace

// At the start size and at two narrow widths, clippedAtRight must report nothing, both while
// stopped and while the set plays with its strip at Intro.
TEST(SetlistsScreen, NoWindowWidthCutsOffTheListOrTheEditorStoppedOrPlaying)
{
    std::vector<Song> songs = demoSongs();
    // A name far wider than the narrow windows shows how rows and panels cope with long text.
    songs.push_back(shortSong("long", "A song with a name far too long for one line of a narrow window"));
    for (QSize size : {QSize(1180, 820), QSize(400, 800), QSize(360, 560)}) {
        SetlistsApp app(gig({"demo-rock", "long"}, true, songs), size);
        EXPECT_EQ(app.clippedAtRight(), "") << size.width() << " px, stopped";
        app.click("Play Example: rock song map");
        app.run(2.3);
        ASSERT_EQ(app.text("stripSection"), "Intro");
        EXPECT_EQ(app.clippedAtRight(), "") << size.width() << " px, playing";
    }
}
