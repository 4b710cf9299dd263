// Drawing the window: what one full repaint of the Metronome screen costs the interface thread,
// what one frame of the beat flash's fade costs on top of the screen as it stands, and one frame
// of the Tala screen while it plays.
//
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <benchmark/benchmark.h>

#include "bench_application.h"

#include <QApplication>

#include <filesystem>
#include <memory>

#include "app/context/screen_id.h"
#include "app/shell/flash_overlay.h"
#include "app/shell/shell.h"
#include "app/tala/syllable_display.h"
#include "app/widgets/beat_grid.h"
#include "audio/graph/offline_audio_context.h"
#include "library/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;

// A shell at the usual window size on a fresh store in a folder of its own.
struct ShownShell {
    ShownShell()
        : folder(fs::temp_directory_path() / "taktra-bench-drawing"),
          store((emptyFolder(folder) / "taktra.sqlite").string()),
          shell(
              store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0)
    {
        shell.resize(1180, 820);
        shell.show();
        QApplication::processEvents();
    }
    ~ShownShell() { fs::remove_all(folder); }

    fs::path folder;
    KeyValueStore store;
    Shell shell;
};

void BM_WholeWindowRepaint(benchmark::State& state)
{
    application();
    ShownShell shown;
    for (auto _ : state)
        shown.shell.repaint();
}
BENCHMARK(BM_WholeWindowRepaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One frame of the fade: the flash layer changes its opacity and is drawn again.
void BM_BeatFlashFrame(benchmark::State& state)
{
    application();
    ShownShell shown;
    auto* flash = dynamic_cast<FlashOverlay*>(shown.shell.findChild<QWidget*>("beatFlash"));
    flash->flash(1.0, false);
    QApplication::processEvents();
    for (auto _ : state)
        flash->repaint();
}
BENCHMARK(BM_BeatFlashFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Opening a screen from another one's tab, as the user waits for it: the screen is built,
// laid out and drawn. The argument is the screen's place among the tabs.
void BM_OpenScreen(benchmark::State& state)
{
    application();
    ShownShell shown;
    const ScreenId screen = screenEntries[static_cast<std::size_t>(state.range(0))].id;
    const ScreenId other = screen == ScreenId::Metronome ? ScreenId::Tala : ScreenId::Metronome;
    state.SetLabel(screenEntries[static_cast<std::size_t>(state.range(0))].name);
    for (auto _ : state) {
        state.PauseTiming();
        shown.shell.context().setSettings({.tab = screenText(other)});
        QApplication::processEvents();
        state.ResumeTiming();
        shown.shell.context().setSettings({.tab = screenText(screen)});
        shown.shell.repaint();
    }
}
BENCHMARK(BM_OpenScreen)->DenseRange(0, 4)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One frame of the Tala screen while Adi talam plays in nine subdivisions: the next syllable and
// subdivision dot light up, and the beat moves on every ninth frame. What the interface thread
// draws for each of the 36 changes a second at 240 bpm.
void BM_TalaPlayingFrame(benchmark::State& state)
{
    application();
    ShownShell shown;
    shown.shell.context().setSettings({.tab = screenText(ScreenId::Tala)});
    QApplication::processEvents();
    auto* syllable = shown.shell.findChild<SyllableDisplay*>("syllable");
    BeatGrid* grid = nullptr;
    for (QWidget* widget : shown.shell.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<BeatGrid*>(widget); found && found->isVisible())
            grid = found;
    if (!syllable || !grid) {
        state.SkipWithError("the Tala screen has no syllable display or beat grid");
        return;
    }
    grid->setActive(true);
    const QStringList syllables = {"Ta", "ka", "di", "mi", "Ta", "ka", "Ta", "ki", "ta"};
    const int beats = static_cast<int>(grid->rhythm().beats.size());
    int step = 0;
    for (auto _ : state) {
        PlayEvent beat;
        beat.beat = step / 9 % beats;
        PlayEvent tick = beat;
        tick.kind = EventKind::Sub;
        tick.sub = step % 9;
        grid->setNow(beat, tick);
        syllable->setText(syllables[step % 9]);
        QApplication::processEvents();
        ++step;
    }
}
BENCHMARK(BM_TalaPlayingFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
