// The Song maps screen with many songs: importing a song file of 4 MB (reading it, and the list
// taking the new songs in), and a keystroke in the song name with 200 songs in the list.
//
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <benchmark/benchmark.h>

#include "bench_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <filesystem>
#include <memory>

#include "app/shell/shell.h"
#include "audio/graph/offline_audio_context.h"
#include "library/demo.h"
#include "library/song_file.h"
#include "library/stored_state.h"

namespace {

namespace fs = std::filesystem;

// Copies of the demo song map, each under its own id and name.
std::vector<Song> songs(int count)
{
    std::vector<Song> list;
    for (int i = 0; i < count; ++i) {
        Song song = demoSongs()[0];
        song.id = newId();
        song.name = "Song " + std::to_string(i + 1);
        list.push_back(std::move(song));
    }
    return list;
}

// A song file of about `megabytes`, of demo song maps.
std::string songFile(double megabytes)
{
    const std::size_t one = exportSongs(songs(1), {}).size();
    return exportSongs(songs(static_cast<int>(megabytes * 1e6 / static_cast<double>(one))), {});
}

// The shell on the Song maps screen, on a store of its own.
struct SongMapsWindow {
    explicit SongMapsWindow(std::vector<Song> stored)
        : folder(fs::temp_directory_path() / "taktra-bench-song-maps"),
          store((emptyFolder(folder) / "s.sqlite").string())
    {
        StoredState state;
        state.settings.tab = "songs";
        state.songs = std::move(stored);
        saveState(store, state);
        shell = std::make_unique<Shell>(
            store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
        shell->resize(1180, 820);
        shell->show();
        QApplication::processEvents();
    }
    ~SongMapsWindow()
    {
        shell.reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    KeyValueStore store;
    std::unique_ptr<Shell> shell;
};

// Reading the file into records with fresh ids.
void BM_ReadSongFile(benchmark::State& state)
{
    const std::string text = songFile(static_cast<double>(state.range(0)));
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
    for (auto _ : state)
        benchmark::DoNotOptimize(importSongs(text));
}
BENCHMARK(BM_ReadSongFile)->Arg(4)->Unit(benchmark::kMillisecond);

// All an import does after the file was chosen: reading it, appending the songs, and the screen
// showing them with the first new one selected.
void BM_ImportIntoTheScreen(benchmark::State& state)
{
    application();
    SongMapsWindow window(songs(1));
    AppState& context = window.shell->context();
    const std::string text = songFile(static_cast<double>(state.range(0)));
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
    for (auto _ : state) {
        SongImport imported = importSongs(text);
        state.counters["songs"] = static_cast<double>(imported.songs.size());
        std::vector<Song> all = context.songs();
        all.insert(all.end(), imported.songs.begin(), imported.songs.end());
        context.setSongs(std::move(all));
        QApplication::processEvents();
        state.PauseTiming();
        context.setSongs(songs(1));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    context.flushSaving();
}
BENCHMARK(BM_ImportIntoTheScreen)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke in the song name, with `range(0)` songs in the list.
void BM_KeystrokeInSongName(benchmark::State& state)
{
    application();
    SongMapsWindow window(songs(static_cast<int>(state.range(0))));
    QLineEdit* name = nullptr;
    for (auto* field : window.shell->findChildren<QLineEdit*>())
        if (field->accessibleName() == "Song name")
            name = field;
    if (name == nullptr) {
        state.SkipWithError("no song name field");
        return;
    }
    name->setFocus();
    // A letter typed, then taken back: the name stays as long as it was.
    bool erase = false;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier, erase ? "" : "a");
        QApplication::sendEvent(name, &key);
        QApplication::processEvents();
        erase = !erase;
    }
    window.shell->context().flushSaving();
}
BENCHMARK(BM_KeystrokeInSongName)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
