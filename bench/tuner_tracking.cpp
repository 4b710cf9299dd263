// The pitch tracker's work on every 40 ms tick of the interface thread, with 40 ms of new
// input arriving between ticks as the microphone delivers it.

#include "../tests/tuner/tones.h"
#include "tuner/pitch_tracker.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double sampleRate = 48000;
constexpr std::size_t tickSamples = 1920;

void tickOverAGuitarNote(benchmark::State& state, TrackerMode mode)
{
    // A3 with overtones, a second of it replayed in 40 ms blocks.
    const Tone a3[] = {{220, 0.2}, {440, 0.1}, {660, 0.05}, {880, 0.03}};
    const std::vector<float> input = toneSamples(a3, sampleRate, 25 * tickSamples);
    SampleRing ring(65536);
    PitchTracker tracker;
    tracker.mode = mode;
    double heard = 0;
    tracker.onFrame = [&](const PitchFrame& frame) { heard += frame.hz.value_or(0); };
    tracker.listen(ring, sampleRate);
    std::size_t block = 0;
    for (auto _ : state) {
        ring.write(std::span<const float>(input).subspan(block * tickSamples, tickSamples));
        block = (block + 1) % 25;
        tracker.tick();
    }
    benchmark::DoNotOptimize(heard);
}

void BM_NoteTick(benchmark::State& state)
{
    tickOverAGuitarNote(state, TrackerMode::Note);
}
BENCHMARK(BM_NoteTick)->Unit(benchmark::kMicrosecond);

void BM_ChordTick(benchmark::State& state)
{
    tickOverAGuitarNote(state, TrackerMode::Chord);
}
BENCHMARK(BM_ChordTick)->Unit(benchmark::kMicrosecond);

void BM_StrikeTick(benchmark::State& state)
{
    tickOverAGuitarNote(state, TrackerMode::Strike);
}
BENCHMARK(BM_StrikeTick)->Unit(benchmark::kMicrosecond);

} // namespace
