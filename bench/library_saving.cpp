// Saving and loading the library. A slider step (setMix, setSettings) writes the whole state:
// what it costs the interface thread with 200 song maps, written on the calling thread (as
// every change once was) and handed to the writer thread (as now). And what loading costs at
// start-up with 1,000 song maps, and with song maps whose every bar is at the bounds.
//
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display. Peak memory is measured on
// the program itself (/usr/bin/time -v), not here.

#include <benchmark/benchmark.h>

#include "bench_application.h"

#include <QApplication>

#include <filesystem>
#include <memory>

#include "app/shell/app_state.h"
#include "app/shell/shell.h"
#include "audio/graph/offline_audio_context.h"
#include "library/demo.h"
#include "library/record_json.h"
#include "library/repair.h"
#include "library/stored_state.h"

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, removed afterwards.
struct TempStore {
    explicit TempStore(const std::string& name)
        : folder(fs::temp_directory_path() / ("taktra-bench-" + name)), path((folder / "taktra.sqlite").string())
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~TempStore() { fs::remove_all(folder); }
    fs::path folder;
    std::string path;
};

// `count` copies of the demo song map, each under its own id and name.
StoredState library(int count)
{
    StoredState state;
    state.songs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Song song = demoSongs()[0];
        song.id = newId();
        song.name = "Song " + std::to_string(i + 1);
        state.songs.push_back(std::move(song));
    }
    state.setlists = demoSetlists();
    return state;
}

// `count` song maps of five sections whose bars are as large as the bounds allow: 256 beats
// of 16 subdivisions, 4,096 clicks a bar.
StoredState libraryAtTheBounds(int count)
{
    StoredState state = library(count);
    Rhythm bar = buildMeter(1, 4);
    Beat beat;
    beat.subs = kMaxBarEvents / kMaxBarBeats;
    bar.beats.assign(kMaxBarBeats, beat);
    for (Song& song : state.songs)
        for (Section& section : song.sections)
            section.rhythm = bar;
    state.settings.rhythm = bar;
    return state;
}

// Before: the state serialised and written on the interface thread at every step.
void BM_SliderStepWrittenOnTheCallingThread(benchmark::State& state)
{
    TempStore temp("calling-thread");
    KeyValueStore store(temp.path);
    StoredState stored = library(static_cast<int>(state.range(0)));
    double volume = 0;
    for (auto _ : state) {
        stored.settings.mix.volume = volume = volume >= 1 ? 0 : volume + 0.01;
        saveState(store, stored);
    }
}
BENCHMARK(BM_SliderStepWrittenOnTheCallingThread)->Arg(200)->Unit(benchmark::kMillisecond);

// Now: a slider step through the shell's state, which hands the state to the writer thread.
void BM_SliderStepHandedToTheWriter(benchmark::State& state)
{
    application();
    TempStore temp("writer");
    {
        KeyValueStore store(temp.path);
        saveState(store, library(static_cast<int>(state.range(0))));
    }
    KeyValueStore store(temp.path);
    AppState app(
        store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
    double volume = 0;
    for (auto _ : state) {
        volume = volume >= 1 ? 0 : volume + 0.01;
        MixPatch patch;
        patch.volume = volume;
        app.setMix(patch);
    }
    app.flushSaving(); // after the timed loop: the writes themselves are not the interface's
}
BENCHMARK(BM_SliderStepHandedToTheWriter)->Arg(200)->Unit(benchmark::kMicrosecond);

// Start-up: reading the stored state into records.
void loadBenchmark(benchmark::State& state, const StoredState& stored, const char* name)
{
    TempStore temp(name);
    KeyValueStore store(temp.path);
    saveState(store, stored);
    state.counters["stored MB"] = static_cast<double>(store.get(kStateKey)->size()) / 1e6;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadState(store));
}

void BM_LoadSongMaps(benchmark::State& state)
{
    loadBenchmark(state, library(static_cast<int>(state.range(0))), "load");
}
BENCHMARK(BM_LoadSongMaps)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadSongMapsAtTheBounds(benchmark::State& state)
{
    loadBenchmark(state, libraryAtTheBounds(static_cast<int>(state.range(0))), "load-bounds");
}
BENCHMARK(BM_LoadSongMapsAtTheBounds)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// Start-up as the user waits for it: the stored state read and the window's content built and
// shown. The last case is a settings rhythm stored with 200,000 beats, cut down on loading.
void BM_StartUp(benchmark::State& state)
{
    application();
    TempStore temp("start-up");
    {
        KeyValueStore store(temp.path);
        const int songs = static_cast<int>(state.range(0));
        StoredState stored = state.range(1) ? libraryAtTheBounds(songs) : library(songs);
        std::string text = stateText(stored.settings, stored.songs, stored.setlists, {});
        if (state.range(2)) {
            Json json = Json::parse(text);
            json["settings"]["rhythm"]["beats"] = Json(std::vector<Json>(200000, Json{{"units", 1}, {"subs", 64}}));
            text = json.dump();
        }
        store.put(kStateKey, text);
    }
    for (auto _ : state) {
        KeyValueStore store(temp.path);
        Shell shell(
            store, [] { return std::unique_ptr<AudioContext>(std::make_unique<OfflineAudioContext>(48000.0)); }, 0);
        shell.resize(1180, 820);
        shell.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartUp)
    ->ArgNames({"songs", "atBounds", "200000Beats"})
    ->Args({1, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({20, 1, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
