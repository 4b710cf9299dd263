// "Export audio…": what each source exports, the dialog's choices, the render off the
// interface thread with its failure message, and the buttons on the Metronome and Tala screens.

#include "app/export/export_audio.h"
#include "app/export/export_dialog.h"
#include "app/named_widget.h"
#include "app/shell/shell_fixture.h"
#include "audio/export/read_back.h"
#include "audio/voices/voice_probe.h"
#include "rhythm/meter.h"
#include "rhythm/plan_helpers.h"
#include "support/temp_folder.h"
#include "tala/tala_settings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Counts the bars a planner plays as the highest songBar seen plus one, so a song ending at bar 4
// counts 5.
int bars(const Song& song)
{
    Planner planner(song, 0.0);
    int last = -1;
    while (auto event = planner.next())
        last = std::max(last, event->songBar);
    return last + 1;
}

// The text field named so (the stepper around it carries the name as well).
QLineEdit* namedField(QWidget* root, const QString& name)
{
    // Only fields visible to root count, so a field the dialog keeps hidden is not returned.
    for (auto* field : root->findChildren<QLineEdit*>())
        if (field->accessibleName() == name && field->isVisibleTo(root))
            return field;
    return nullptr;
}

using ExportFiles = TempFolderTest;

} // namespace

TEST(ExportSources, TheMetronomeAndTheTalaEndAfterTheChosenBarsOrCycles)
{
    Settings settings;
    settings.rhythm = buildMeter(7, 8);
    settings.bpm = 132.5;
    settings.countInBars = 2;
    settings.automation.gap.on = true;
    const ExportSource metronome = metronomeSource(settings);
    // The name gives the meter as 7-8 and keeps the tempo's decimal.
    EXPECT_EQ(metronome.name, "Click 7-8 132.5 bpm");
    EXPECT_TRUE(asksBars(metronome));
    EXPECT_FALSE(asksLength(metronome));
    ExportChoices choices;
    choices.bars = 5;
    // Five bars are chosen; the count-in and the gap automation stay in the song beside them.
    const ExportRequest clicks = exportRequest(metronome, choices, settings.mix, "/tmp/click.wav");
    ASSERT_EQ(clicks.songs.size(), 1u);
    EXPECT_EQ(clicks.songs[0].countInBars, 2);
    EXPECT_TRUE(clicks.songs[0].automation.gap.on);
    EXPECT_EQ(bars(clicks.songs[0]), 5); // the count-in's bars come before bar 0
    EXPECT_FALSE(playsOn(clicks.songs[0]));
    // The metronome's song stops after its bars, and the metronome brings no drone.
    EXPECT_FALSE(clicks.drone);

    const Rhythm adi = rhythmFromTalaSettings({});
    // The tala forwards its drone flag and never has a count-in, with or without the drone.
    for (const bool drone : {false, true}) {
        const ExportSource tala = talaSource(adi, 70, drone);
        EXPECT_EQ(tala.name, adi.name + " 70 bpm");
        const ExportRequest request = exportRequest(tala, choices, settings.mix, "/tmp/tala.flac");
        EXPECT_EQ(bars(request.songs[0]), 5);
        EXPECT_EQ(request.songs[0].countInBars, 0);
        EXPECT_EQ(request.drone, drone);
    }
}

TEST(ExportSources, ASetlistPlaysItsExistingSongsInOrderAndOneThatPlaysOnAsksHowLong)
{
    Song verse = makeSong({makeSection(buildMeter(4, 4), 120, 2)});
    verse.id = "verse";
    verse.name = "Verse/Chorus";
    Song jam = makeSong({makeSection(buildMeter(3, 4), 90, 0)});
    jam.id = "jam";
    const Setlist setlist{.id = "set", .name = "", .songIds = {"jam", "gone", "verse", "jam"}, .autoAdvance = true};
    // The missing id "gone" is dropped and the repeated "jam" kept, leaving three songs in setlist
    // order.
    const ExportSource source = setlistSource(setlist, {verse, jam});
    // An empty setlist name exports as "Setlist".
    EXPECT_EQ(source.name, "Setlist");
    ASSERT_EQ(source.songs.size(), 3u);
    EXPECT_EQ(source.songs[0].id, "jam");
    EXPECT_EQ(source.songs[1].id, "verse");
    EXPECT_EQ(source.songs[2].id, "jam");
    EXPECT_FALSE(asksBars(source));
    // This setlist asks for a length, while one holding only the two-bar verse, without auto
    // advance, does not.
    EXPECT_TRUE(asksLength(source));
    EXPECT_FALSE(
        asksLength(setlistSource({.id = "x", .name = "", .songIds = {"verse"}, .autoAdvance = false}, {verse})));

    const ExportSource song = songSource(verse);
    // The slash in "Verse/Chorus" becomes a hyphen in the export name.
    EXPECT_EQ(song.name, "Verse-Chorus");
    ExportChoices choices;
    choices.gapSeconds = 4.5;
    choices.openSeconds = 90;
    const ExportRequest request = exportRequest(source, choices, defaultMix, "/tmp/set.wav");
    EXPECT_EQ(request.gapSeconds, 4.5);
    EXPECT_EQ(request.openSeconds, 90);
    EXPECT_EQ(request.songs[0].sections[0].bars, 0); // its length is the chosen time, not bars
}

TEST(ExportDialogChoices, FormatRateAndCyclesAreChosenByName)
{
    ExportDialog dialog(talaSource(rhythmFromTalaSettings({}), 70, true));
    dialog.show();
    // A tala source asks for cycles, so the bar, length and gap fields are absent.
    EXPECT_EQ(namedWidget(&dialog, "Bars"), nullptr);
    EXPECT_EQ(namedWidget(&dialog, "Length in seconds"), nullptr);
    EXPECT_EQ(namedWidget(&dialog, "Gap between songs in seconds"), nullptr);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(namedWidget(&dialog, "FLAC")), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(namedWidget(&dialog, "44.1 kHz")), Qt::LeftButton);
    // The tala dialog names its bar count "Cycles".
    auto* cycles = namedField(&dialog, "Cycles");
    ASSERT_NE(cycles, nullptr);
    cycles->selectAll();
    // Selecting all first makes the typed 12 replace the field's text, and choices().bars takes
    // the cycles.
    QTest::keyClicks(cycles, "12");
    EXPECT_EQ(dialog.choices().format, AudioFileFormat::flac);
    EXPECT_EQ(dialog.choices().sampleRate, 44100);
    EXPECT_EQ(dialog.choices().bars, 12);
    // The tempo map stays off until its button is clicked.
    EXPECT_FALSE(dialog.choices().tempoMap);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(namedWidget(&dialog, "Tempo map beside it (MIDI file)")),
                      Qt::LeftButton);
    EXPECT_TRUE(dialog.choices().tempoMap);
    EXPECT_NE(namedWidget(&dialog, QString::fromUtf8("Export…")), nullptr);

    // A looping song whose section has zero bars: its dialog asks for length and gap instead of
    // cycles.
    Song open = makeSong({makeSection(buildMeter(4, 4), 120, 0)});
    open.loop = true;
    ExportDialog songDialog(
        setlistSource({.id = "s", .name = "Gig", .songIds = {open.id}, .autoAdvance = false}, {open}));
    songDialog.show();
    EXPECT_EQ(namedWidget(&songDialog, "Cycles"), nullptr);
    auto* length = namedField(&songDialog, "Length in seconds");
    auto* gap = namedField(&songDialog, "Gap between songs in seconds");
    ASSERT_NE(length, nullptr);
    ASSERT_NE(gap, nullptr);
    length->selectAll();
    QTest::keyClicks(length, "95");
    // The increase button is named after the field it steps.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(namedWidget(&songDialog, "increase Gap between songs in seconds")),
                      Qt::LeftButton);
    EXPECT_EQ(songDialog.choices().openSeconds, 95);
    EXPECT_EQ(songDialog.choices().gapSeconds, 2.5);
    // WAV is the format when none is clicked.
    EXPECT_EQ(songDialog.choices().format, AudioFileFormat::wav16);
}

TEST_F(ExportFiles, ATalaExportWithTheDroneHoldsTheTanpuraUnderItsStrokes)
{
    ExportChoices choices;
    choices.bars = 1;
    Mix mix = defaultMix;
    mix.drone.kind = droneKind::tanpura;
    const Rhythm adi = rhythmFromTalaSettings({});
    // Both renders must succeed; the two files differ only in the drone flag.
    ASSERT_EQ(renderWithProgress(nullptr, exportRequest(talaSource(adi, 120, true), choices, mix, folder / "d.wav")),
              std::nullopt);
    ASSERT_EQ(renderWithProgress(nullptr, exportRequest(talaSource(adi, 120, false), choices, mix, folder / "p.wav")),
              std::nullopt);
    const std::vector<float> drone = readBack(folder / "d.wav").samples;
    const std::vector<float> plain = readBack(folder / "p.wav").samples;
    ASSERT_GT(plain.size(), 4u * 48000); // one cycle of eight akṣaras at 120
    // The tanpura's low Sa, an octave below Sa, between 1 and 4 s.
    double withDrone = 0;
    double without = 0;
    // Fifteen 0.2 s windows from 1.0 s to 3.8 s, all within the 4 s cycle.
    for (double from = 1.0; from < 3.9; from += 0.2) {
        withDrone += toneLevel(drone, defaultMix.sa / 2, from, 0.2);
        without += toneLevel(plain, defaultMix.sa / 2, from, 0.2);
    }
    // The drone must make that tone over ten times as strong, summed over the windows.
    EXPECT_GT(withDrone, 10 * without);
}

TEST_F(ExportFiles, AnExportThatFailsIsToldWithTheSystemsReasonAndLeavesNoFile)
{
    ExportChoices choices;
    choices.bars = 1;
    const ExportSource source = metronomeSource(Settings{});
    // The missing folder "gone" makes the render fail, with the system's reason in one sentence.
    EXPECT_EQ(renderWithProgress(nullptr, exportRequest(source, choices, defaultMix, folder / "gone" / "click.wav")),
              "Could not export click.wav: No such file or directory.");
    // The failed export leaves the folder empty, not even a partial file.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(renderWithProgress(nullptr, exportRequest(source, choices, defaultMix, folder / "click.wav")),
              std::nullopt);
    // 48000 × 24 / 10 is 115200 samples, 2.4 s at 48 kHz: four beats of 0.6 s at 100 bpm, which
    // the ring must take further.
    EXPECT_GT(readBack(folder / "click.wav").samples.size(), 48000u * 24 / 10); // four beats at 100 and their ring
}

TEST(ExportButtons, TheMetronomeAndTalaScreensOfferExportAudio)
{
    for (const char* tab : {"metronome", "tala"}) {
        StoredState state;
        state.settings.tab = tab;
        // Each tab opens the shell on that screen, where the button is looked up by its name.
        ShellFixture app(state);
        auto* button = app.find<QAbstractButton>(QString::fromUtf8("Export audio…"));
        ASSERT_NE(button, nullptr) << tab;
        // A non-empty description tells screen readers more than the name.
        EXPECT_FALSE(button->accessibleDescription().isEmpty());
    }
}
