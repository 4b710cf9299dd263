/*
 * Drives the Tāḷa screen in a full shell window and checks the stored record, the labels it shows,
 * the shared mix settings, and what the audio engine plays. TalaApp opens the shell on the
 * metronome tab, writes a stored record when given one, and only then switches to the tala tab, so
 * the screen reads that record when it opens. Its helpers read a label's text, click options and
 * combo entries as a user would, and answer the name prompt of Make a song map from a timer armed
 * before the click.
 */
#include "app/shell/shell_fixture.h"

#include "app/controls/choice_button.h"
#include "app/controls/segmented_choice.h"
#include "app/tala/syllable_display.h"
#include "app/tala/tala_screen.h"
#include "library/tala_settings_json.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace {

StoredState onTab(const std::string& tab)
{
    StoredState state;
    state.settings.tab = tab;
    return state;
}

// A shell showing the Tala screen; `stored` is the screen's record as a previous run left it.
struct TalaApp : ShellFixture {
    explicit TalaApp(const std::optional<std::string>& stored = std::nullopt, QSize size = {1180, 820})
        : ShellFixture(onTab("metronome"), size)
    {
        // The record must be written before the tab switch below, because the screen reads it when
        // the tala tab opens.
        if (stored) {
            EXPECT_FALSE(store().put(talaSettingsKey, *stored));
        }
        context().setSettings({.tab = "tala"});
    }

    // Screens are no QObject classes of their own, so they are told apart by their C++ type.
    TalaScreen& screen()
    {
        for (QWidget* widget : window().findChildren<QWidget*>())
            if (auto* screen = dynamic_cast<TalaScreen*>(widget))
                return *screen;
        throw std::runtime_error("no Tala screen");
    }
    const TalaSettings& settings() { return screen().settings(); }

    std::string label(const QString& name)
    {
        // Reads a QLabel or, failing that, a SyllableDisplay with that name, and returns (hidden)
        // when neither is found. Non-breaking spaces become plain ones, so expectations can use
        // ordinary spaces.
        QString text = QStringLiteral("(hidden)");
        if (auto* found = find<QLabel>(name))
            text = found->text();
        else if (auto* display = find<SyllableDisplay>(name))
            text = display->text();
        return text.replace(QChar::Nbsp, ' ').toStdString();
    }

    // The option `value` of the one-of-several choice named `group`.
    void pick(const QString& group, const std::string& value)
    {
        // Clicks the option's own button, so the choice reacts as it does to a user. The assertion
        // ends the helper early when the group is not shown.
        auto* choice = find<SegmentedChoice>(group);
        ASSERT_NE(choice, nullptr) << group.toStdString();
        QTest::mouseClick(choice->button(value), Qt::LeftButton);
    }

    void choose(const QString& comboName, const QString& text)
    {
        auto* box = find<QComboBox>(comboName);
        ASSERT_NE(box, nullptr) << comboName.toStdString();
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex does not emit activated, so it is emitted here as a user's pick would
        // emit it.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    bool talaPlays()
    {
        const auto& playing = context().playing();
        return playing && playing->source == PlaySource::Tala;
    }

    // Answers the next name prompt with `name`, or cancels it when there is none.
    std::string answerPrompt(const std::optional<QString>& name)
    {
        auto suggested = std::make_shared<QString>();
        // The timer fires inside the prompt's modal event loop once click has opened it. It
        // records the suggested name, then cancels when no name is given, or enters the name and
        // accepts. If no dialog is open when it fires, nothing is answered and the returned text
        // is empty.
        QTimer::singleShot(0, [suggested, name] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            auto* field = dialog->findChild<QLineEdit*>();
            *suggested = field->text();
            if (!name)
                return dialog->reject();
            field->setText(*name);
            dialog->accept();
        });
        click("Make a song map from this tāḷa");
        return suggested->toStdString();
    }
};

} // namespace

TEST(TalaScreenSettings, FirstStartShowsAdiAt70AndStoresTheRecordAtOnce)
{
    TalaApp app;
    // Ādi at 70 bpm lasts 8 akṣaras × 60/70 s = 6.86 s, shown as 6.9 s. The Carnatic slider tops
    // out at 240. The default record is stored before any change and parses back to default
    // TalaSettings.
    EXPECT_EQ(app.label("Tala"), "Ādi tāḷam");
    EXPECT_EQ(app.label("Summary"), "8 akṣaras · Caturaśra naḍai (4 per akṣara) · one cycle 6.9 s");
    EXPECT_EQ(app.label("Syllable"), "bols appear here while it plays");
    EXPECT_TRUE(app.find<ChoiceButton>("Carnatic")->selected());
    EXPECT_TRUE(app.find<ChoiceButton>("Caturaśra 4")->selected());
    EXPECT_TRUE(app.find<ChoiceButton>("1 kaḷai")->selected());
    EXPECT_EQ(app.find<QSlider>("Tempo")->value(), 70);
    EXPECT_EQ(app.find<QSlider>("Tempo")->maximum(), 240);
    const auto stored = app.store().get(talaSettingsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(talaSettingsFromJson(std::get<Json>(parseJson(*stored))), TalaSettings{});
}

TEST(TalaScreenSettings, AStoredFamilyAloneOpensTintalAtTheDefaultTempo)
{
    TalaApp app(R"({"family":"hindustani"})");
    // A record naming only the Hindustani family opens Tīntāl at the default 70 bpm: 16 × 60/70 s
    // = 13.7 s. Only the Hindustani tāl box is shown and the slider goes to 600. The ṭhekā shows
    // each vibhāg's mark in bold, with grey bars between vibhāgs.
    EXPECT_EQ(app.label("Tala"), "Tīntāl");
    EXPECT_EQ(app.label("Summary"), "16 mātrās · vilambit, madhya, drut · one cycle 13.7 s");
    EXPECT_EQ(app.find<QSlider>("Tempo")->maximum(), 600);
    EXPECT_NE(app.find<QComboBox>("Tāl"), nullptr);
    EXPECT_EQ(app.find<QComboBox>("Tāḷam"), nullptr);
    EXPECT_EQ(app.label("Ṭhekā"), "<b>X</b> Dha Dhin Dhin Dha <span style=\"color:#6E778A\">|</span> "
                                  "<b>2</b> Dha Dhin Dhin Dha <span style=\"color:#6E778A\">|</span> "
                                  "<b>0</b> Dha Tin Tin Ta <span style=\"color:#6E778A\">|</span> "
                                  "<b>3</b> Ta Dhin Dhin Dha");
}

TEST(TalaScreenSettings, EveryChangeIsStoredAndShown)
{
    TalaApp app;
    {
        // Two kaḷai double Ādi's 6.9 s cycle to 13.7 s. Choosing Dhruva sets the jāti to catusra,
        // which picking tisra then replaces, and the Ādi button sets Triputa again. All of these
        // values are read back from the store after the tab is reopened.
        app.pick("Naḍai", "5");
        app.click("2 kaḷai");
        EXPECT_EQ(app.label("Summary"), "8 akṣaras · Khaṇḍa naḍai (5 per akṣara) · one cycle 13.7 s");
        app.choose("Tāḷam", "Dhruva (I O I I)");
        EXPECT_EQ(app.settings().cTala, "dhruva");
        EXPECT_EQ(app.settings().jati, "chatusra") << "a sūḷādi tāḷa brings its usual jāti";
        app.pick("Jāti", "tisra");
        EXPECT_EQ(app.label("Tala"), "Tiśra jāti Dhruva tāḷam");
        app.click("Ādi tāḷam (Caturaśra Triputa)");
        EXPECT_EQ(app.label("Tala"), "Ādi tāḷam");
    }
    // Opened again, the screen reads what was stored.
    app.context().setSettings({.tab = "metronome"});
    app.context().setSettings({.tab = "tala"});
    EXPECT_EQ(app.settings().nadai, 5);
    EXPECT_EQ(app.settings().kalai, 2);
    EXPECT_EQ(app.settings().cTala, "triputa");
}

TEST(TalaScreenSettings, AChapuHidesJatiNadaiAndKalai)
{
    TalaApp app;
    // Khaṇḍa chāpu has five akṣaras, 5 × 60/70 s = 4.29 s, shown as 4.3 s, and its summary has no
    // naḍai part. Jāti, Naḍai and Kaḷai are hidden until a non-chāpu tāḷam such as Rūpaka is
    // chosen.
    app.choose("Tāḷam", "Khaṇḍa chāpu (2+1+2) (2+1+2)");
    EXPECT_EQ(app.settings().jati, "chatusra") << "a chāpu leaves the jāti";
    EXPECT_EQ(app.label("Summary"), "5 akṣaras · one cycle 4.3 s");
    for (const char* name : {"Jāti", "Naḍai", "Kaḷai"})
        EXPECT_EQ(app.find(name), nullptr) << name;
    app.choose("Tāḷam", "Rūpaka (O I)");
    EXPECT_NE(app.find("Naḍai"), nullptr);
}

TEST(TalaScreenTempo, ChoosingAFamilyResetsTheTempoEvenTheChosenOne)
{
    TalaApp app;
    // A family click resets the tempo to that family's default, 70 for Carnatic or 80 for
    // Hindustani. This happens even when the family is already chosen and a tempo was picked from
    // its presets, such as Drut 240.
    app.click("Durita 120");
    EXPECT_EQ(app.settings().bpm, 120);
    app.click("Carnatic");
    EXPECT_EQ(app.settings().bpm, 70);
    app.click("Hindustani");
    EXPECT_EQ(app.settings().bpm, 80);
    app.click("Drut 240");
    app.click("Hindustani");
    EXPECT_EQ(app.settings().bpm, 80);
    EXPECT_EQ(app.label("Tala"), "Tīntāl");
}

TEST(TalaScreenTempo, StepsAndTheNudgeGoBeyondTheCarnaticSlider)
{
    TalaApp app;
    auto* slider = app.find<QSlider>("Tempo");
    // The slider stops at 240 for Carnatic, but the settings do not: plus 2 reaches 242 and typing
    // reaches 600, while the slider stays at 240. At 600, increase tempo changes nothing, so 600
    // is the upper limit.
    slider->setValue(240);
    EXPECT_EQ(app.settings().bpm, 240);
    app.click("plus 2 bpm");
    EXPECT_EQ(app.settings().bpm, 242);
    EXPECT_EQ(slider->value(), 240);
    auto* nudge = app.find<QLineEdit>("tempo");
    nudge->selectAll();
    QTest::keyClicks(nudge, "600");
    EXPECT_EQ(app.settings().bpm, 600);
    app.click("increase tempo");
    EXPECT_EQ(app.settings().bpm, 600);
    EXPECT_EQ(slider->value(), 240);
}

TEST(TalaScreenSongMap, MakesTwoKalamsAndOpensSongMaps)
{
    struct Case {
        std::optional<std::string> stored;
        std::string suggested;
        double first;
        double second;
    };
    // The second kalam doubles the first: 70 gives 140, while 400 would give 800 and stops at 600.
    // The prompt suggests the tāḷa name and the tempo.
    for (const Case& c : {Case{std::nullopt, "Ādi tāḷam · 70", 70, 140},
                          // The second kalam stops at the tempo limit.
                          Case{R"({"family":"hindustani","bpm":400})", "Tīntāl · 400", 400, 600}}) {
        TalaApp app(c.stored);
        const std::size_t songs = app.context().songs().size();
        EXPECT_EQ(app.answerPrompt("Practice"), c.suggested);
        ASSERT_EQ(app.context().songs().size(), songs + 1);
        const Song& song = app.context().songs().back();
        EXPECT_EQ(song.name, "Practice");
        // The new song has no count-in and no loop. Its second section lasts 4 bars in the first
        // section's rhythm with its own id, and the shell then shows the songs tab.
        EXPECT_EQ(song.countInBars, 0);
        EXPECT_FALSE(song.loop);
        ASSERT_EQ(song.sections.size(), 2u);
        EXPECT_EQ(song.sections[0].name, "Vilambit / first kalam");
        EXPECT_EQ(song.sections[1].name, "Madhya / second kalam");
        EXPECT_EQ(song.sections[0].bpm, c.first);
        EXPECT_EQ(song.sections[1].bpm, c.second);
        EXPECT_EQ(song.sections[1].bars, 4);
        EXPECT_EQ(song.sections[1].rhythm.name, song.sections[0].rhythm.name);
        EXPECT_NE(song.sections[0].id, song.sections[1].id);
        EXPECT_EQ(app.context().settings().tab, "songs");
    }
}

TEST(TalaScreenSongMap, ACancelledOrEmptyNameAddsNothing)
{
    TalaApp app;
    const std::size_t songs = app.context().songs().size();
    // Both a cancelled prompt and a name of only spaces leave the song list as it was and keep the
    // tala tab open.
    app.answerPrompt(std::nullopt);
    app.answerPrompt("  ");
    EXPECT_EQ(app.context().songs().size(), songs);
    EXPECT_EQ(app.context().settings().tab, "tala");
}

TEST(TalaScreenPlayback, ShowsTheSoundingSyllableAndHearsChangesWithoutARestart)
{
    TalaApp app;
    app.click("Start");
    ASSERT_TRUE(app.talaPlays());
    std::set<std::string> shown;
    // One hundred steps of 20 ms sample two seconds of the syllable label.
    for (int frame = 0; frame < 100; ++frame) {
        app.run(0.02);
        shown.insert(app.label("Syllable"));
    }
    EXPECT_TRUE(shown.contains("Ta") && shown.contains("mi")) << "Caturaśra naḍai speaks Ta ka di mi";
    EXPECT_FALSE(shown.contains("ki"));
    // Changing the naḍai while playing keeps the tāḷa running. The syllable ki must then appear,
    // which the four-per-akṣara pattern never shows.
    app.pick("Naḍai", "5");
    shown.clear();
    for (int frame = 0; frame < 100; ++frame) {
        app.run(0.02);
        shown.insert(app.label("Syllable"));
    }
    EXPECT_TRUE(app.talaPlays());
    EXPECT_TRUE(shown.contains("ki")) << "Khaṇḍa naḍai speaks Ta ka Ta ki ta from the next beat";

    // Leaving the screen keeps it playing; coming back finds it playing.
    app.context().setSettings({.tab = "metronome"});
    // Playing continues through a tab change, and on return the screen shows Stop. Stopping brings
    // back the label's idle text.
    app.run(0.2);
    EXPECT_TRUE(app.talaPlays());
    app.context().setSettings({.tab = "tala"});
    EXPECT_NE(app.find("Stop"), nullptr);
    app.click("Stop");
    EXPECT_FALSE(app.context().playing());
    EXPECT_EQ(app.label("Syllable"), "bols appear here while it plays");
}

TEST(TalaScreenDrone, StartsAndStopsWithTheTalaWhenTheSwitchIsOn)
{
    TalaApp app;
    AudioEngine& engine = app.context().engine();
    // Choosing Tanpura with the switch on does not start the drone; Start does. Choosing Shruti
    // box while it runs restarts it as that kind, and Stop ends it together with the tāḷa.
    app.click("Tanpura");
    QApplication::processEvents(); // lays out the drone's controls
    EXPECT_FALSE(engine.droneRunning()) << "the switch is on and the tāḷa does not play";
    app.click("Start");
    EXPECT_TRUE(engine.droneRunning());
    EXPECT_NE(app.find("■ Stop drone"), nullptr);
    app.click("Shruti box");
    EXPECT_EQ(engine.drone()->running(), "shruti") << "a new kind starts the running drone again";
    app.click("Stop");
    EXPECT_FALSE(engine.droneRunning());
    EXPECT_NE(app.find("▶ Play shruti box now"), nullptr);

    // Turning the switch off stores withTala as false. The drone then ignores Start and runs only
    // from its own play button until Off.
    app.click("Start and stop with the tāḷa");
    EXPECT_FALSE(app.context().settings().mix.drone.withTala);
    EXPECT_FALSE(engine.droneRunning());
    app.click("Start");
    EXPECT_FALSE(engine.droneRunning()) << "with the switch off the drone follows its own button";
    app.click("▶ Play shruti box now");
    EXPECT_TRUE(engine.droneRunning());
    app.click("Off");
    EXPECT_FALSE(engine.droneRunning());
}

TEST(TalaScreenSidePanels, BeatSoundLevelsAndSaGoToTheMix)
{
    TalaApp app;
    // Beat instruments are stored per family in the mix, and only the current family's instruments
    // and notation are offered. A Beat sound slider value of 40 stores 0.4, and octave 3 puts Sa
    // at 130.81 Hz.
    app.click("Mridangam");
    EXPECT_EQ(app.context().settings().mix.carnaticBeat, "mridangam");
    EXPECT_TRUE(app.find<ChoiceButton>("Mridangam")->selected());
    EXPECT_EQ(app.find("Tabla"), nullptr) << "only the family's instruments";
    EXPECT_NE(app.find("Solkattu (mridangam)"), nullptr);
    app.click("Hindustani");
    app.click("Pakhawaj");
    EXPECT_EQ(app.context().settings().mix.hindustaniBeat, "pakhawaj");
    EXPECT_EQ(app.find("Solkattu (mridangam)"), nullptr);
    EXPECT_NE(app.find("Ṭhekā (tabla)"), nullptr);
    EXPECT_NE(app.find("Dhin"), nullptr);
    app.click("Dhin"); // plays a tabla stroke; nothing to store
    app.find<QSlider>("Beat sound")->setValue(40);
    EXPECT_DOUBLE_EQ(app.context().settings().mix.beat, 0.4);
    app.choose("Sa octave", "octave 3 (low, most male voices)");
    EXPECT_NEAR(app.context().settings().mix.sa, 130.81, 0.005);
}

TEST(TalaScreenGuide, LoadsFromItsTablesAndFollowsTheFamily)
{
    TalaApp app;
    // The guide's Carnatic list has a button for Dhruva and Miśra chāpu but none for Tiśra chāpu.
    // Loading Jhampa sets miśra jāti, and a chāpu loaded afterwards leaves that jāti. Clicking the
    // heading closes the guide, and clicking it again reopens it.
    EXPECT_NE(app.find("Load Dhruva"), nullptr);
    EXPECT_NE(app.find("Load Miśra chāpu"), nullptr);
    EXPECT_EQ(app.find("Load Tiśra chāpu"), nullptr) << "left out of the concert list";
    app.click("Load Jhampa");
    EXPECT_EQ(app.settings().cTala, "jhampa");
    EXPECT_EQ(app.settings().jati, "misra");
    app.click("Load Khaṇḍa chāpu");
    EXPECT_EQ(app.settings().cTala, "khanda-chapu");
    EXPECT_EQ(app.settings().jati, "misra");
    app.click("How a Carnatic tāḷa is built");
    EXPECT_EQ(app.find("Load Dhruva"), nullptr) << "closed";
    app.click("How a Carnatic tāḷa is built");
    app.click("Hindustani");
    // Ektāl brings a Vibhāg grouping choice, and 4 + 4 + 4 selects the alternative grouping.
    app.click("Load Ektāl");
    QApplication::processEvents(); // the grouping's options are shown by the event loop
    EXPECT_EQ(app.settings().hTaal, "ektaal");
    EXPECT_NE(app.find("Vibhāg grouping"), nullptr);
    app.click("4 + 4 + 4");
    EXPECT_TRUE(app.settings().altGrouping);
}

// Loading a longer tāḷa from the guide grows the grid above it; the page follows the button.
TEST(TalaScreenGuide, TheLoadButtonStaysInViewWhenTheGridAboveGrows)
{
    TalaApp app;
    auto* load = app.find<QPushButton>("Load Dhruva");
    ASSERT_NE(load, nullptr);
    // Focusing the button scrolls it fully into view. Pressing Space loads Dhruva, which grows the
    // grid above, and the button must stay fully visible at the same window y.
    load->setFocus();
    QTest::qWait(20); // the page scrolls after the focus moves
    ASSERT_EQ(load->visibleRegion().boundingRect(), load->rect()) << "scrolled into view";
    const int before = load->mapTo(&app.window(), QPoint(0, 0)).y();
    QTest::keyClick(load, Qt::Key_Space);
    QTest::qWait(20);
    ASSERT_EQ(app.settings().cTala, "dhruva");
    EXPECT_EQ(load->visibleRegion().boundingRect(), load->rect());
    EXPECT_EQ(load->mapTo(&app.window(), QPoint(0, 0)).y(), before) << "at its place in the window";
}

// Wide beats in nine subdivisions, and the guide's table of tāls, fit the narrowest window.
TEST(TalaScreenLayout, NothingIsCutOffInNarrowWindows)
{
    for (QSize size : {QSize(400, 800), QSize(360, 560)}) {
        // A stored naḍai of 9 is read back at each narrow size, and nothing is cut off at the
        // right in either family.
        TalaApp app(R"({"family":"carnatic","nadai":9})", size);
        const std::string width = std::to_string(size.width()) + " px: ";
        ASSERT_EQ(app.settings().nadai, 9);
        EXPECT_EQ(app.clippedAtRight(), "") << width << "Carnatic";
        app.click("Hindustani");
        EXPECT_EQ(app.clippedAtRight(), "") << width << "Hindustani";
    }
}
