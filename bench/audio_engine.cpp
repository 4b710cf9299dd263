// The engine's whole path rendered offline, 60 s at 48 kHz: planner, scheduler ticks every
// 20 ms of audio time, voices, graph and master bus. Two dense scenarios report their
// real-time factor and the most nodes alive at once:
//   S2: Ādi tāḷam in Saṅkīrṇa naḍai (nine syllables per akṣara), kaḷai 1, solkattu on the
//       mridangam, the tāḷam cymbal under the drums, 240 akṣaras per minute, with the tanpura
//       on Pa at Sa 261.63 Hz.
//   S3: Tīntāl at 120 mātrās per minute in Chaugun (four bols per mātrā), the tabla as the
//       beat instrument on every mātrā.
// Also the interface thread's cost of one tick (`pump`) in S2, and of one `now` call with a
// full list of recent events.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "audio/engine/offline_engine.h"
#include "tala/carnatic.h"
#include "tala/find_row.h"
#include "tala/hindustani.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr double seconds = 60.0;

Song denseCarnatic()
{
    const SuladiTala* triputa = findRow(suladiTalas(), "triputa");
    const Rhythm adi = buildSuladiTala(*triputa, "chatusra", SuladiOptions{9, 1, true});
    return liveSong(adi, 240);
}

Song tablaChaugun()
{
    HindustaniOptions options;
    options.layakari = "chaugun";
    return liveSong(*buildHindustaniTala(taals().front(), options).rhythm, 120);
}

// S2's engine: the tāḷam cymbal under the drums and the tanpura on Pa.
void startCarnatic(OfflineEngine& offline)
{
    // The drone makes its timers in an application (they stay idle: the ticks pluck).
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    MixPatch mix;
    mix.drone = DroneSettings{"tanpura", "pa", 0.35, true};
    offline.engine().setMix(mix);
    offline.engine().startDrone();
    offline.engine().play(denseCarnatic());
}

// Renders `song` for a minute, ticking every 20 ms, and reports the speed and the nodes.
void renderMinute(benchmark::State& state, const std::function<void(OfflineEngine&)>& start)
{
    std::size_t peakNodes = 0;
    for (auto _ : state) {
        OfflineEngine offline;
        start(offline);
        const auto steps = static_cast<int>(seconds / OfflineEngine::tickSeconds);
        for (int i = 0; i < steps; ++i) {
            offline.tick();
            offline.render(OfflineEngine::tickSeconds);
            peakNodes = std::max(peakNodes, offline.context().liveNodeCount());
        }
    }
    state.counters["realtime_x"] = benchmark::Counter(seconds * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    state.counters["peak_nodes"] = static_cast<double>(peakNodes);
}

void BM_S2_DenseCarnatic(benchmark::State& state)
{
    renderMinute(state, startCarnatic);
}
BENCHMARK(BM_S2_DenseCarnatic)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_S3_TablaChaugun(benchmark::State& state)
{
    renderMinute(state, [](OfflineEngine& offline) { offline.engine().play(tablaChaugun()); });
}
BENCHMARK(BM_S3_TablaChaugun)->Unit(benchmark::kMillisecond)->Iterations(3);

// One tick of S2 as the interface thread pays for it; the rendering between ticks is not
// counted.
void BM_S2_Pump(benchmark::State& state)
{
    OfflineEngine offline;
    startCarnatic(offline);
    for (auto _ : state) {
        offline.render(OfflineEngine::tickSeconds);
        const auto begin = std::chrono::steady_clock::now();
        offline.tick();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}
BENCHMARK(BM_S2_Pump)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// `now` with the recent list as full as S2 makes it (everything of the last 2 s).
void BM_S2_Now(benchmark::State& state)
{
    OfflineEngine offline;
    startCarnatic(offline);
    offline.play(5.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(offline.engine().now());
    state.counters["recent"] = static_cast<double>(offline.engine().recent().size());
}
BENCHMARK(BM_S2_Now)->Unit(benchmark::kNanosecond);

}  // namespace
