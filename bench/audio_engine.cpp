// The engine's whole path rendered offline, 60 s at 48 kHz: planner, scheduler ticks every
// 20 ms of audio time, voices, graph and master bus. Two dense scenarios report their
// real-time factor and the most nodes alive at once:
//   S2: Ādi tāḷam in Saṅkīrṇa naḍai (nine syllables per akṣara), kaḷai 1, solkattu on the
//       mridangam, the tāḷam cymbal under the drums, 240 akṣaras per minute, with the tanpura
//       on Pa at Sa 261.63 Hz.
//   S3: Tīntāl at 120 mātrās per minute in Chaugun (four bols per mātrā), the tabla as the
//       beat instrument on every mātrā.
// Also the interface thread's cost of one tick in S2, and of one `now` call with a full list of
// recent events; and the gain staging of S2, S3 and 4/4 at 120 with the default click: the
// peak that meets the master bus's limiter, the reduction the limiter needs for it, and the
// peak that leaves the output.

#include <benchmark/benchmark.h>

#include "audio/engine/offline_engine.h"
#include "audio/graph/peak_limiter_node.h"
#include "dense_songs.h"
#include "rhythm/meter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr double seconds = 60.0;

// S2's engine: the tāḷam cymbal under the drums and the tanpura on Pa.
void startCarnatic(OfflineEngine& offline)
{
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
    state.counters["realtime_x"] = benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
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

double decibels(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-9));
}

// The loudest sample a node puts out, read every tick through an analyser whose window is
// longer than a tick.
class PeakMeter {
public:
    PeakMeter(AudioContext& ctx, AudioNode& node) : analyser_(ctx.createAnalyser()) { node.connect(*analyser_); }
    void read()
    {
        analyser_->getFloatTimeDomainData(window_);
        for (const float sample : window_)
            peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    double peak = 0.0;

private:
    std::shared_ptr<AnalyserNode> analyser_;
    std::vector<float> window_ = std::vector<float>(2048);
};

// Plays a minute and follows the levels where the voices meet their limiter, where they meet
// the drone before the last limiter, and at the output. A limiter brings a peak down to its
// ceiling, so the reduction it needs at the loudest peak follows from that peak.
void measureLevels(benchmark::State& state, const std::function<void(OfflineEngine&)>& start)
{
    double output = 0.0;
    double voices = 0.0;
    double withDrone = 0.0;
    double voicesCeiling = PeakLimiterNode::threshold;
    for (auto _ : state) {
        OfflineEngine offline;
        start(offline);
        PeakMeter voicesMeter(offline.context(), *offline.engine().limiterInput());
        PeakMeter droneMeter(offline.context(), *offline.engine().droneMix());
        std::vector<float> out;
        const auto steps = static_cast<int>(seconds / OfflineEngine::tickSeconds);
        for (int i = 0; i < steps; ++i) {
            offline.tick();
            out.clear();
            offline.render(OfflineEngine::tickSeconds, &out);
            voicesMeter.read();
            droneMeter.read();
            for (const float sample : out)
                output = std::max(output, static_cast<double>(std::abs(sample)));
        }
        voices = voicesMeter.peak;
        withDrone = droneMeter.peak;
        voicesCeiling = offline.engine().voicesLimiter()->ceiling(); // lower under a drone
    }
    const auto reduction = [](double peak, double ceiling) { return std::max(0.0, decibels(peak / ceiling)); };
    state.counters["voices_peak_dBFS"] = decibels(voices);
    state.counters["voices_ceiling_dBFS"] = decibels(voicesCeiling);
    state.counters["voices_reduction_dB"] = reduction(voices, voicesCeiling);
    state.counters["with_drone_peak_dBFS"] = decibels(withDrone);
    state.counters["drone_ducking_dB"] = reduction(withDrone, PeakLimiterNode::threshold);
    state.counters["output_peak_dBFS"] = decibels(output);
}

void BM_S2_Levels(benchmark::State& state)
{
    measureLevels(state, startCarnatic);
}
BENCHMARK(BM_S2_Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_S3_Levels(benchmark::State& state)
{
    measureLevels(state, [](OfflineEngine& offline) { offline.engine().play(tablaChaugun()); });
}
BENCHMARK(BM_S3_Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Click_Levels(benchmark::State& state)
{
    measureLevels(state, [](OfflineEngine& offline) { offline.engine().play(liveSong(buildMeter(4, 4), 120)); });
}
BENCHMARK(BM_Click_Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
