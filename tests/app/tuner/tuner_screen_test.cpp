/*
 * Drives the Tuner screen inside a shell whose microphone is swapped for a fake that records each
 * device asked for and either listens to a silent ring or fails with a set message. TunerApp
 * starts the shell on the metronome tab, writes any stored record, then switches to the tuner tab
 * so the screen is built with both in place. Most tests skip audio and feed the screen directly
 * through takeFrame and takeStrike. They then read labels, widget properties and the stored JSON,
 * finding widgets by their accessible names.
 */
#include "app/shell/shell_fixture.h"

#include "app/controls/choice_button.h"
#include "app/controls/segmented_choice.h"
#include "app/controls/stepper.h"
#include "app/tuner/cents_gauge.h"
#include "app/tuner/level_bar.h"
#include "app/tuner/tuner_screen.h"
#include "library/tuner_settings_json.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Only settings.tab is set; every other field keeps its default.
StoredState onTab(const std::string& tab)
{
    StoredState state;
    state.settings.tab = tab;
    return state;
}

// An input the test fills: opening it listens to a ring of silence, or fails as told.
struct FakeMicrophone {
    // Nothing ever writes to this ring, so whatever listens to it hears only silence.
    SampleRing ring{65536};
    // A device name is appended even when the opening fails, so its size counts attempts.
    std::vector<std::string> opened; // the device asked for at each opening
    // Returned by the second callable of access(), which lists the inputs the screen may offer.
    std::vector<AudioInput> offered;
    // When set, an opening returns this message and does not listen.
    std::optional<std::string> failure;
    // A QPointer becomes null once the PitchListening it points at is destroyed, which lets a test
    // see that the screen let go of its input.
    QPointer<PitchListening> listening;

    // Both callables capture this, so the FakeMicrophone must outlive every use of the returned
    // access.
    MicrophoneAccess access()
    {
        return {[this](PitchListening& into, const std::string& device) -> std::optional<std::string> {
                    opened.push_back(device);
                    if (failure)
                        return failure;
                    into.listen(ring, 48000);
                    listening = &into;
                    return std::nullopt;
                },
                [this] { return offered; }};
    }
};

// A shell showing the Tuner screen, which listens to a fake input; `stored` is the screen's
// record as a previous run left it.
struct TunerApp : ShellFixture {
    // Members are built in declaration order, so microphone exists before std::exchange hands its
    // access to the global slot. The previous access is kept in before.
    explicit TunerApp(const std::optional<std::string>& stored = std::nullopt, QSize size = {1180, 820})
        : ShellFixture(onTab("metronome"), size), before(std::exchange(tunerMicrophone(), microphone.access()))
    {
        if (stored) {
            // The record must already be in the store when the tuner tab opens below, since the
            // screen reads its settings when it is built.
            EXPECT_FALSE(store().put(tunerSettingsKey, *stored));
        }
        context().setSettings({.tab = "tuner"});
    }
    // The destructor body runs before the members are destroyed, so the global slot is restored
    // while the fake is still alive.
    ~TunerApp() { tunerMicrophone() = before; }

    // Searches the whole window on every call, because the screen is rebuilt each time the tuner
    // tab is entered. Throws when no Tuner screen exists.
    TunerScreen& screen()
    {
        for (QWidget* widget : window().findChildren<QWidget*>())
            if (auto* screen = dynamic_cast<TunerScreen*>(widget))
                return *screen;
        throw std::runtime_error("no Tuner screen");
    }

    std::string text(const QString& name)
    {
        // A missing label reads as "(hidden)", which is what the reading cases expect for the
        // nearest-string label in a tuning without strings.
        auto* found = find<QLabel>(name);
        return found == nullptr ? "(hidden)" : found->text().toStdString();
    }
    bool flag(const QString& name, const char* property)
    {
        // Yields false both when the widget is absent and when the property is unset.
        QWidget* found = find(name);
        return found != nullptr && found->property(property).toBool();
    }
    CentsGauge& gauge() { return *find<CentsGauge>("Tuning gauge"); }

    void pick(const QString& group, const std::string& value)
    {
        auto* choice = find<SegmentedChoice>(group);
        // An ASSERT inside a helper returns only from the helper, so the calling test carries on
        // after the failure is recorded.
        ASSERT_NE(choice, nullptr) << group.toStdString();
        QTest::mouseClick(choice->button(value), Qt::LeftButton);
    }
    void chooseTuning(const std::string& id)
    {
        auto* box = find<QComboBox>("Instrument and tuning");
        // Entries are found by their item data, the tuning id, not by their shown text.
        const int index = box->findData(QString::fromStdString(id));
        ASSERT_GE(index, 0) << id;
        box->setCurrentIndex(index);
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the
        // signal is emitted here to act as a user's choice.
        emit box->activated(index);
    }
    // Types into the A4 field, as a user would.
    void setA4(double hz)
    {
        auto* field = find<QLineEdit>("A4 Hz");
        field->setFocus();
        // Selecting first makes the typed digits replace the old value rather than add to it.
        field->selectAll();
        QTest::keyClicks(field, QString::number(hz));
    }
    void hear(std::optional<double> hz, double level = 0.4)
    {
        // Clarity is held high so that every frame counts as a clear reading and only hz and level
        // vary.
        screen().takeFrame({.hz = hz, .clarity = 0.95, .level = level});
    }
    // An empty string means no record has been stored yet.
    std::string stored() { return store().get(tunerSettingsKey).value_or(""); }

    FakeMicrophone microphone;
    MicrophoneAccess before;
};

double cents(double hz, double c)
{
    // Raises hz by c cents, 1200 to the octave. For example, cents(110, -3) is 110 × 2^(-0.0025),
    // about 109.81 Hz.
    return hz * std::exp2(c / 1200);
}

// For 100 Hz in chromatic, 12·log2(100/440) is about -25.65 semitones, which rounds to -26, or G2,
// leaving +35 cents. The expected needle angles fit 1.2 degrees per cent, rounded to the quarter
// degree and held to ±60: +35 gives 42, -3 gives -3.5, and -200 gives -60. A reading just sharp of
// the string shows "+0 cents" and one just flat shows "0 cents".
TEST(TunerScreenReading, NotesStringsAndCentsAsPlayed)
{
    struct Case {
        const char* tuning;
        double hz;
        const char* name;
        const char* octave;
        const char* cents;
        const char* toString; // "(hidden)" without a target
        double needle;        // degrees, to the quarter
        bool inTune;
    };
    const Case cases[] = {
        {"chromatic", 440, "A", "4", "0 cents", "(hidden)", 0, true},
        {"chromatic", 100, "G", "2", "+35 cents", "(hidden)", 42, false},
        // Far below the D string: the needle rests at the flat end.
        {"gtr-std", 130.81, "C", "3", "-200 cents", "to string 3", -60, false},
        {"gtr-std", cents(110, 0.3), "A", "2", "+0 cents", "to string 2", 0.25, true},
        {"gtr-std", cents(110, -0.3), "A", "2", "0 cents", "to string 2", -0.25, true},
        {"gtr-std", cents(110, -3), "A", "2", "-3 cents", "to string 2", -3.5, true},
        // Both tanpura Sa strings are equal: Sa reads against the second.
        {"tanpura-pa", 261.63, "C", "4", "0 cents", "to string 2", 0, true},
        {"dbass", cents(41.2034, 7), "E", "1", "+7 cents", "to string 1", 8.5, false},
    };
    // One app serves every case, so each case also checks that choosing a new tuning replaces the
    // previous reading.
    TunerApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tuning) + " " + std::to_string(c.hz));
        app.chooseTuning(c.tuning);
        app.hear(c.hz);
        EXPECT_EQ(app.text("Note"), c.name);
        EXPECT_EQ(app.text("Octave"), c.octave);
        EXPECT_EQ(app.text("Cents"), c.cents);
        EXPECT_EQ(app.text("Nearest string"), c.toString);
        EXPECT_EQ(app.flag("Cents", "inTune"), c.inTune);
        EXPECT_NEAR(app.gauge().targetAngle(), c.needle, 0.01);
        EXPECT_EQ(app.gauge().inTune(), c.inTune);
        EXPECT_EQ(app.gauge().accessibleDescription().toStdString(), std::string(c.name) + c.octave + ", " + c.cents);
    }
}

TEST(TunerScreenReading, StringButtonsFollowTheTuningAndMarkTheNearest)
{
    TunerApp app;
    // Chromatic has no strings, so no string button should exist yet.
    EXPECT_EQ(app.find("String 1: E2"), nullptr); // Chromatic has no strings
    app.chooseTuning("gtr-std");
    const char* names[] = {"String 1: E2", "String 2: A2", "String 3: D3",
                           "String 4: G3", "String 5: B3", "String 6: E4"};
    for (const char* name : names)
        ASSERT_NE(app.find<QPushButton>(name), nullptr) << name;
    // A2 at A4 = 440 is 440 / 4, which shows as "110.0 Hz".
    EXPECT_EQ(app.find("String 2: A2")->accessibleDescription(), "110.0 Hz");
    EXPECT_EQ(app.find("String 2: A2")->toolTip(), "Play this pitch");

    // Outlined, a string keeps its size, so that the page under it does not jump with the readings.
    const QSize size = app.find("String 2: A2")->size();
    // At -3 cents A2 counts as in tune and is not marked as nearest. At +30 cents it is nearest
    // but not in tune, so one string never carries both marks here.
    app.hear(cents(110, -3));
    EXPECT_TRUE(app.flag("String 2: A2", "inTune"));
    EXPECT_FALSE(app.flag("String 2: A2", "nearest"));
    EXPECT_EQ(app.find("String 2: A2")->size(), size);
    app.hear(cents(110, 30));
    EXPECT_TRUE(app.flag("String 2: A2", "nearest"));
    EXPECT_FALSE(app.flag("String 2: A2", "inTune"));
    EXPECT_FALSE(app.flag("String 1: E2", "nearest"));
    EXPECT_EQ(app.find("String 2: A2")->size(), size);
    EXPECT_EQ(app.find("String 1: E2")->size(), size);

    // Tunings to Sa name their strings by svara.
    app.chooseTuning("veena");
    for (const char* name : {"String 1: S", "String 2: P", "String 3: S", "String 4: P"})
        EXPECT_NE(app.find<QPushButton>(name), nullptr) << name;
    app.chooseTuning("tanpura-ma");
    EXPECT_NE(app.find<QPushButton>("String 1: m"), nullptr);
    app.chooseTuning("tanpura-ni");
    EXPECT_NE(app.find<QPushButton>("String 1: N"), nullptr);
}

TEST(TunerScreenReading, SvaraLineAgainstSaInEitherStyle)
{
    TunerApp app;
    // A missing pitch clears both lines to empty text; they stay present rather than hidden.
    app.hear(std::nullopt);
    EXPECT_EQ(app.text("Svara"), "");
    EXPECT_EQ(app.text("Frequency"), "");
    // cents(196, 3) is about 196.34 Hz, shown as "196.3 Hz". That lies one octave below the Pa
    // above the default Sa, hence "(mandra)".
    app.hear(cents(196.0, 3));
    EXPECT_EQ(app.text("Svara"), "Pañcamam (mandra) +3¢ from Sa");
    EXPECT_EQ(app.text("Frequency"), "196.3 Hz");
    app.pick("Svara names", "hindustani");
    EXPECT_EQ(app.text("Svara"), "Pa (mandra) +3¢ from Sa");
    // 523.26 Hz is twice 261.63, the Sa the other cases read against, so it reads as the
    // upper-octave Sa at 0¢.
    app.hear(523.26);
    EXPECT_EQ(app.text("Svara"), "Sa (tāra) 0¢ from Sa");
    app.hear(cents(261.63, -12));
    EXPECT_EQ(app.text("Svara"), "Sa -12¢ from Sa");
}

TEST(TunerScreenReading, ConcertAMovesNoteNamesAndAbsoluteStringsButNothingTiedToSa)
{
    TunerApp app;
    app.hear(440);
    EXPECT_EQ(app.text("Cents"), "0 cents");
    // The preset's size is noted so the test can check that marking it current does not resize it.
    const QSize presetSize = app.find("442 · Orchestra")->size();
    app.setA4(442);
    EXPECT_EQ(app.screen().settings().a4, 442);
    app.hear(440);
    EXPECT_EQ(app.text("Note"), "A");
    // Against A4 = 442, 440 Hz is 1200·log2(440/442), about -7.85 cents, which shows as "-8
    // cents".
    EXPECT_EQ(app.text("Cents"), "-8 cents");
    EXPECT_TRUE(app.flag("442 · Orchestra", "current"));
    EXPECT_FALSE(app.flag("440 · Modern", "current"));
    EXPECT_EQ(app.find("442 · Orchestra")->size(), presetSize); // outlined, at the same size

    app.chooseTuning("gtr-std");
    // Guitar strings follow A4: A2 becomes 442 / 4 = 110.5 Hz.
    EXPECT_EQ(app.find("String 2: A2")->accessibleDescription(), "110.5 Hz");
    app.hear(cents(196.0, 3));
    // The svara line is measured from Sa, so changing A4 leaves it as it was.
    EXPECT_EQ(app.text("Svara"), "Pañcamam (mandra) +3¢ from Sa");

    app.chooseTuning("carnatic-violin");
    // The Sa picker's readout is kept here so the test can check that changing A4 does not move
    // Sa.
    const QString kattai = app.window().findChild<QLabel*>("saReadout")->text(); // the picker's readout
    QTest::mouseClick(app.find<QPushButton>("415 · Baroque"), Qt::LeftButton);
    EXPECT_EQ(app.screen().settings().a4, 415);
    // In a tuning to Sa the strings follow Sa, so at A4 = 415 they keep 196.0 and 261.6 Hz.
    EXPECT_EQ(app.find("String 1: P")->accessibleDescription(), "196.0 Hz");
    EXPECT_EQ(app.find("String 2: S")->accessibleDescription(), "261.6 Hz");
    EXPECT_EQ(app.window().findChild<QLabel*>("saReadout")->text(), kattai);
    app.hear(cents(196.0, 3));
    EXPECT_EQ(app.text("Svara"), "Pañcamam (mandra) +3¢ from Sa");
    EXPECT_NE(app.stored().find(R"("a4":415)"), std::string::npos);
}

TEST(TunerScreenStrike, StrokesReadAgainstSaAndTheLastEightAreListed)
{
    TunerApp app;
    app.pick("Mode", "strike");
    EXPECT_EQ(app.text("Strike svara"), "–");
    EXPECT_EQ(app.text("Strike"), "tap Start listening");
    EXPECT_FALSE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());

    // With Sa one octave down at 130.815 Hz, 131.1 Hz is 1200·log2(131.1/130.815), about +3.8
    // cents, shown as "+4¢".
    app.screen().takeStrike(131.1);
    EXPECT_EQ(app.text("Strike svara"), "Ṣaḍjam");
    EXPECT_EQ(app.text("Strike"), "131.1 Hz · C · +4¢ from Sa");
    EXPECT_EQ(app.find("Last strikes"), nullptr); // one stroke is not a list
    EXPECT_TRUE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());
    EXPECT_TRUE(app.gauge().inTune());

    // Ten strokes in all. Only the newest eight are kept, newest first: 266, 265, 264, 263, 262,
    // 140, the +9-cent C3, and 196.
    const double strokes[] = {cents(261.63, -6), 196.0, cents(130.815, 9), 140, 262, 263, 264, 265, 266};
    for (const double hz : strokes)
        app.screen().takeStrike(hz);
    ASSERT_EQ(app.screen().strikes().size(), 8u);
    EXPECT_EQ(app.screen().strikes().front(), 266);
    EXPECT_NE(app.find("Last strikes"), nullptr);
    // 266 Hz against Sa 261.63 is about +28.7 cents, so "S+29". 262 Hz is about +2.4 cents, so
    // "S+2", which counts as even, while 9 cents does not.
    EXPECT_EQ(app.text("Strike 1"), "S+29");
    EXPECT_FALSE(app.flag("Strike 1", "even"));
    EXPECT_EQ(app.text("Strike 5"), "S+2");
    EXPECT_TRUE(app.flag("Strike 5", "even"));
    // A screen reader hears what each chip shows.
    EXPECT_EQ(app.find("Strike 1")->accessibleDescription(), "S+29");
    EXPECT_EQ(app.find("Strike 5")->accessibleDescription(), "S+2, even");
    // 140 Hz is about 117.5 cents above the lower Sa, which is the komal re plus 17.
    EXPECT_EQ(app.text("Strike 6"), "r+17");
    EXPECT_FALSE(app.flag("Strike 6", "even"));
    EXPECT_EQ(app.text("Strike 7"), "S+9"); // an octave down, a little too sharp
    EXPECT_FALSE(app.flag("Strike 7", "even"));
    EXPECT_EQ(app.text("Strike 8"), "P0");
    EXPECT_FALSE(app.flag("Strike 8", "even"));
    EXPECT_EQ(app.text("Strike svara"), "Ṣaḍjam");

    // Strike mode never has a pitch: Sa comes from the latest stroke.
    app.hear(std::nullopt);
    EXPECT_TRUE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());
    QTest::mouseClick(app.find<QPushButton>("Set Sa to the pitch I'm playing"), Qt::LeftButton);
    EXPECT_EQ(app.context().settings().mix.sa, 266);

    // In note mode the strokes do not count: the button waits for a pitch.
    app.pick("Mode", "note");
    EXPECT_FALSE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());
    app.hear(cents(220, 4));
    EXPECT_TRUE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());
    QTest::mouseClick(app.find<QPushButton>("Set Sa to the pitch I'm playing"), Qt::LeftButton);
    EXPECT_NEAR(app.context().settings().mix.sa, cents(220, 4), 1e-9);
    app.hear(std::nullopt);
    EXPECT_FALSE(app.find<QPushButton>("Set Sa to the pitch I'm playing")->isEnabled());
}

TEST(TunerScreenChord, ChordsAreNamedFromTheSmoothedProfileEveryThirdFrame)
{
    TunerApp app;
    app.pick("Mode", "chord");
    EXPECT_EQ(app.text("Chord"), "–");
    EXPECT_EQ(app.text("Chord notes"), "tap Start listening");
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    EXPECT_EQ(app.text("Chord notes"), "strum or play a chord");

    // Chroma is indexed by pitch class from C = 0, so indices 9, 0 and 4 are A, C and E, each with
    // an equal third of the weight.
    Chroma aMinor{};
    aMinor[9] = aMinor[0] = aMinor[4] = 1.0 / 3;
    app.screen().takeFrame({.level = 0.3, .chroma = aMinor});
    app.screen().takeFrame({.level = 0.3, .chroma = aMinor});
    // Two frames are not enough: the chord is named only on the third.
    EXPECT_EQ(app.text("Chord"), "–"); // named on the third frame
    app.screen().takeFrame({.level = 0.3, .chroma = aMinor});
    EXPECT_EQ(app.text("Chord"), "Am");
    EXPECT_EQ(app.text("Chord notes"), "minor · A C E");
    EXPECT_EQ(app.text("Other chord 1"), "Am6");
    EXPECT_EQ(app.text("Other chord 2"), "Fmaj7");
    EXPECT_EQ(app.text("Other chord 3"), "Am7");
    for (const char* note : {"Note A", "Note C", "Note E"}) {
        EXPECT_TRUE(app.flag(note, "active")) << note;
        EXPECT_EQ(app.find(note)->accessibleDescription(), "heard") << note;
    }
    EXPECT_FALSE(app.flag("Note G", "active"));
    EXPECT_EQ(app.find("Note G")->accessibleDescription(), "");
    // A screen reader hears the other chords by their names too.
    EXPECT_EQ(app.find("Other chord 1")->accessibleDescription(), "Am6");
    // A frame without chroma (quiet input) leaves the display as it was.
    app.screen().takeFrame({.level = 0.01});
    EXPECT_EQ(app.text("Chord"), "Am");

    // Stopping keeps the chords but shows them only while listening.
    QTest::mouseClick(app.find<QPushButton>("Stop listening"), Qt::LeftButton);
    // The main chord plus three others make four, and stopping keeps all of them.
    EXPECT_EQ(app.screen().chords().size(), 4u);
    EXPECT_EQ(app.text("Chord"), "–");
    EXPECT_FALSE(app.flag("Note A", "active"));
    EXPECT_EQ(app.find("Note A")->accessibleDescription(), "");

    // A new mode starts from an empty profile.
    app.pick("Mode", "note");
    app.pick("Mode", "chord");
    EXPECT_TRUE(app.screen().chords().empty());
}

// Widgets of the screen that reach past the left or right edge of the visible column.
std::vector<std::string> cutOffSideways(TunerApp& app)
{
    QScrollArea* scroll = nullptr;
    // Walks up the parents to the nearest enclosing QScrollArea, since the column's visible width
    // is its viewport's.
    for (QWidget* up = app.screen().parentWidget(); up != nullptr && scroll == nullptr; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    if (scroll == nullptr)
        return {"(no scroll area)"};
    std::vector<std::string> cut;
    for (QWidget* widget : app.screen().findChildren<QWidget*>()) {
        // Hidden or zero-sized widgets cannot be cut off, so they are skipped.
        if (!widget->isVisibleTo(&app.window()) || widget->size().isEmpty())
            continue;
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        // QRect::right() is left + width - 1, so a right edge at the viewport width or beyond lies
        // outside it.
        if (shown.left() < 0 || shown.right() >= scroll->viewport()->width())
            cut.push_back(widget->metaObject()->className() + std::string(" ") +
                          widget->accessibleName().toStdString() + " " + std::to_string(shown.left()) + ".." +
                          std::to_string(shown.right()) + " of " + std::to_string(scroll->viewport()->width()));
    }
    return cut;
}

TEST(TunerScreenLayout, EveryModeFitsTheNarrowestWindow)
{
    // 360 by 560 is the narrowest window these tests use. A seven-string tuning, a long device
    // name, chords and eight strikes fill each mode as fully as these tests do.
    TunerApp app(std::nullopt, {360, 560});
    app.chooseTuning("gtr-7");
    app.microphone.offered = {{"a", "A microphone with a long name on a long bus"}, {"b", "B"}};
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    Chroma aMinor{};
    aMinor[9] = aMinor[0] = aMinor[4] = 1.0 / 3;
    for (const std::string mode : {"note", "chord", "strike"}) {
        SCOPED_TRACE(mode);
        app.pick("Mode", mode);
        for (int frame = 0; frame < 3; ++frame)
            app.screen().takeFrame({.hz = cents(98.0, -4), .level = 0.5, .chroma = aMinor});
        for (int strike = 0; strike < 8; ++strike)
            app.screen().takeStrike(cents(131, strike));
        // Layout changes are applied through events, so positions are read only after they have
        // been processed.
        QTest::qWait(50); // the layouts settle
        EXPECT_EQ(cutOffSideways(app), std::vector<std::string>{});
    }
}

TEST(TunerScreenKeys, TabGoesThroughTheScreenAsItReads)
{
    TunerApp app;
    app.chooseTuning("uke");
    app.microphone.offered = {{"a", "A"}, {"b", "B"}};
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    app.click("Tanpura Pa-Sa");
    // Set Sa is disabled while the tab order is made and enabled by the first pitch after.
    QTest::qWait(50);
    app.hear(cents(440, 2));
    app.find("Mode")->findChild<QPushButton*>()->setFocus();
    QStringList order;
    // Tabs at most 40 times, stopping early when focus comes back to the widget it started on.
    for (int stop = 0; stop < 40 && QApplication::focusWidget() != nullptr; ++stop) {
        order << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget()->accessibleName() == order.front())
            break;
    }
    // Only the stretch that starts at the Note label is compared, so the tabs before it do not
    // matter.
    const int screenStart = static_cast<int>(order.indexOf("Note"));
    ASSERT_GE(screenStart, 0);
    const QStringList reading = {"Note",
                                 "Stop listening",
                                 "String 1: G4",
                                 "String 2: C4",
                                 "String 3: E4",
                                 "String 4: A4",
                                 "Instrument and tuning",
                                 "decrease A4 Hz",
                                 "A4 Hz",
                                 "increase A4 Hz",
                                 "415 · Baroque",
                                 "430 · Classical",
                                 "440 · Modern",
                                 "442 · Orchestra",
                                 "443 · Orchestra (Europe)",
                                 "Input",
                                 "Sa note",
                                 "Sa octave",
                                 "Fine tune",
                                 "Set Sa to the pitch I'm playing",
                                 "Carnatic names",
                                 "Stop sound",
                                 "Sa tone",
                                 "Tanpura Pa-Sa",
                                 "Tanpura Ma-Sa",
                                 "Tanpura Ni-Sa"};
    EXPECT_EQ(order.mid(screenStart, reading.size()).join(" / ").toStdString(), reading.join(" / ").toStdString());
}

TEST(TunerScreenKeys, FocusIsNeverUnderTheBottomBar)
{
    TunerApp app(std::nullopt, {360, 560});
    QWidget* bar = app.find("Sections");
    ASSERT_NE(bar, nullptr);
    const int barTop = bar->mapTo(&app.window(), QPoint(0, 0)).y();
    app.find("Mode")->findChild<QPushButton*>()->setFocus();
    // Tabbing scrolls the page to the focused widget, so each focused widget's bottom must lie at
    // or above the bar's top.
    for (int stop = 0; stop < 30; ++stop) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(5); // the page scrolls after the focus moves
        QWidget* focused = QApplication::focusWidget();
        // Reaching the bar itself means the walk has gone through the whole screen.
        if (bar->isAncestorOf(focused))
            break; // through the screen and back to the tabs
        const int bottom = focused->mapTo(&app.window(), QPoint(0, focused->height())).y();
        EXPECT_LE(bottom, barTop) << focused->accessibleName().toStdString();
    }
}

TEST(TunerScreenListening, StartsOnTheChosenInputAndWordsAFailure)
{
    TunerApp app;
    EXPECT_EQ(app.text("Cents"), "tap Start listening");
    // The Input choice appears only once listening has started.
    EXPECT_EQ(app.find("Input"), nullptr);
    app.microphone.offered = {{"ALSA: USB mic", "USB mic"}, {"ALSA: Line", ""}};
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    EXPECT_TRUE(app.screen().listening());
    // The default microphone is asked for with an empty device name.
    EXPECT_EQ(app.microphone.opened, std::vector<std::string>{""});
    EXPECT_NE(app.find<QPushButton>("Stop listening"), nullptr);
    app.hear(std::nullopt, 0.42);
    EXPECT_EQ(app.text("Cents"), "play a note");
    EXPECT_EQ(app.find<LevelBar>("Input level")->percent(), 42);

    auto* input = app.find<QComboBox>("Input");
    ASSERT_NE(input, nullptr);
    // The first entry is always the default microphone. An offered input with an empty label is
    // shown as "Input".
    ASSERT_EQ(input->count(), 3);
    EXPECT_EQ(input->itemText(0), "Default microphone");
    EXPECT_EQ(input->itemText(1), "USB mic");
    EXPECT_EQ(input->itemText(2), "Input");

    // While listening a new input restarts listening on it 50 ms later.
    QElapsedTimer clock;
    clock.start();
    input->setCurrentIndex(1);
    emit input->activated(1);
    // Choosing an input while listening stops at once and zeroes the level. The choice is stored
    // straight away, but the device is reopened only after at least 50 ms.
    EXPECT_FALSE(app.screen().listening());
    EXPECT_EQ(app.find<LevelBar>("Input level")->percent(), 0);
    EXPECT_EQ(app.screen().settings().device, "ALSA: USB mic");
    EXPECT_NE(app.stored().find(R"("device":"ALSA: USB mic")"), std::string::npos);
    EXPECT_EQ(app.microphone.opened.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.screen().listening(); }, 1000));
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_EQ(app.microphone.opened, (std::vector<std::string>{"", "ALSA: USB mic"}));

    // While idle it is only kept.
    QTest::mouseClick(app.find<QPushButton>("Stop listening"), Qt::LeftButton);
    // While idle a new input is stored but not opened, so opened stays at two entries.
    input->setCurrentIndex(2);
    emit input->activated(2);
    QTest::qWait(80);
    EXPECT_FALSE(app.screen().listening());
    EXPECT_EQ(app.microphone.opened.size(), 2u);
    EXPECT_EQ(app.screen().settings().device, "ALSA: Line");

    // A failed opening is shown with its message in the Error label. The next successful start
    // removes the label.
    app.microphone.failure = "Device unavailable";
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    EXPECT_FALSE(app.screen().listening());
    EXPECT_EQ(app.text("Error"), "Could not open the microphone: Device unavailable");
    app.microphone.failure.reset();
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    EXPECT_EQ(app.find("Error"), nullptr);
}

TEST(TunerScreenListening, LeavingReleasesTheInputAndComingBackStartsAfresh)
{
    TunerApp app;
    app.pick("Mode", "strike");
    QTest::mouseClick(app.find<QPushButton>("🎤 Start listening"), Qt::LeftButton);
    ASSERT_FALSE(app.microphone.listening.isNull());
    app.screen().takeStrike(262);
    app.screen().takeStrike(263);

    app.context().setSettings({.tab = "metronome"});
    // Leaving the tab schedules the screen for deferred deletion; flushing DeferredDelete destroys
    // it, and with it the PitchListening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.microphone.listening.isNull());

    app.context().setSettings({.tab = "tuner"});
    // The rebuilt screen keeps its stored mode, but it is not listening and its strikes and chords
    // are empty.
    EXPECT_FALSE(app.screen().listening());
    EXPECT_TRUE(app.screen().strikes().empty());
    EXPECT_TRUE(app.screen().chords().empty());
    EXPECT_EQ(app.screen().settings().mode, "strike");
    EXPECT_EQ(app.text("Strike svara"), "–");
    EXPECT_NE(app.find<QPushButton>("🎤 Start listening"), nullptr);
}

TEST(TunerScreenSettings, StoredSettingsOpenTheScreenAndDamagedOnesAreReplaced)
{
    {
        // An unknown tuning shows as Chromatic but is kept as stored. A non-numeric a4 becomes
        // 440, and missing fields are filled with their defaults.
        TunerApp app(R"({"mode":"chord","tuning":"lute","a4":"x"})");
        EXPECT_EQ(app.screen().settings().mode, "chord");
        EXPECT_EQ(app.find<QComboBox>("Instrument and tuning")->currentText(), "Chromatic (any note)");
        EXPECT_EQ(app.stored(), R"({"mode":"chord","tuning":"lute","a4":440,"svaraStyle":"carnatic","device":""})");
    }
    // A record that is not JSON gives default settings, and those defaults are written back.
    TunerApp app("not json");
    EXPECT_EQ(app.screen().settings(), TunerSettings{});
    EXPECT_EQ(app.stored(), R"({"mode":"note","tuning":"chromatic","a4":440,"svaraStyle":"carnatic","device":""})");
    app.chooseTuning("tabla");
    EXPECT_NE(app.stored().find(R"("tuning":"tabla")"), std::string::npos);
}

TEST(TunerScreenSounds, OneReferenceSoundAtATime)
{
    TunerApp app;
    const auto sounding = [&app] { return app.screen().sounding(); };
    EXPECT_EQ(app.find("Stop sound"), nullptr);
    // Clicking the sounding control again stops it, and starting another sound replaces the
    // current one.
    app.click("Sa tone");
    EXPECT_EQ(sounding(), "sa");
    EXPECT_TRUE(app.flag("Sa tone", "sounding"));
    EXPECT_NE(app.find("Stop sound"), nullptr);
    app.click("Sa tone");
    EXPECT_EQ(sounding(), "");
    EXPECT_FALSE(app.flag("Sa tone", "sounding"));

    app.click("Sa tone");
    app.click("Tanpura Pa-Sa");
    EXPECT_EQ(sounding(), "drone-5");
    EXPECT_FALSE(app.flag("Sa tone", "sounding"));
    EXPECT_TRUE(app.flag("Tanpura Pa-Sa", "sounding"));
    app.click("Stop sound");
    EXPECT_EQ(sounding(), "");
    EXPECT_EQ(app.find("Stop sound"), nullptr);

    app.chooseTuning("gtr-std");
    // Each string is its own reference sound; string 6 sounds as "t5".
    app.click("String 6: E4");
    EXPECT_EQ(sounding(), "t5");
    EXPECT_TRUE(app.flag("String 6: E4", "sounding"));
    app.click("Tanpura Ni-Sa");
    EXPECT_EQ(sounding(), "drone-1");
    EXPECT_FALSE(app.flag("String 6: E4", "sounding"));
}

} // namespace
