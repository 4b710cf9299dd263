// What one stroke costs: scheduling it on the interface thread (creating and wiring its
// short-lived nodes), and rendering one second of it at 48 kHz on the audio side.

#include "audio/graph/offline_audio_context.h"
#include "audio/voices/click_voice.h"
#include "audio/voices/mridangam_voice.h"
#include "audio/voices/tabla_voice.h"
#include "audio/voices/tala_beat_voice.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double sampleRate = 48000;
constexpr double sa = 261.63;

using Stroke = void (*)(AudioContext&, double when);

void woodClick(AudioContext& ctx, double when)
{
    playClick(ctx, ctx.destination(), "wood", when, 3, 1.0);
}

void mridangamDheem(AudioContext& ctx, double when)
{
    playMridangamBol(ctx, ctx.destination(), "Dheem", when, sa, 0.9, 3);
}

void tablaDha(AudioContext& ctx, double when)
{
    playTablaBol(ctx, ctx.destination(), "Dha", when, sa, 0.9, 3);
}

void ringingCymbal(AudioContext& ctx, double when)
{
    playTalaBeat(ctx, ctx.destination(), "talam", when, 3, sa, 1.0);
}

// Control side: strokes are scheduled into a context that is replaced (untimed) every
// `batch` strokes, so that unrendered nodes do not pile up.
void scheduleStroke(benchmark::State& state, Stroke stroke)
{
    constexpr int batch = 128;
    auto ctx = std::make_unique<OfflineAudioContext>(sampleRate);
    int scheduled = 0;
    for (auto _ : state) {
        stroke(*ctx, 0.05 + 0.01 * scheduled);
        if (++scheduled == batch) {
            state.PauseTiming();
            ctx = std::make_unique<OfflineAudioContext>(sampleRate);
            scheduled = 0;
            state.ResumeTiming();
        }
    }
}

// Render side: the first second of one stroke.
void renderStroke(benchmark::State& state, Stroke stroke)
{
    std::vector<float> out(static_cast<std::size_t>(sampleRate));
    for (auto _ : state) {
        state.PauseTiming();
        OfflineAudioContext ctx(sampleRate);
        stroke(ctx, 0.0);
        state.ResumeTiming();
        ctx.render(out);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(scheduleStroke, wood_click, woodClick)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scheduleStroke, mridangam_dheem, mridangamDheem)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scheduleStroke, tabla_dha, tablaDha)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scheduleStroke, ringing_cymbal, ringingCymbal)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(renderStroke, wood_click, woodClick)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderStroke, mridangam_dheem, mridangamDheem)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderStroke, tabla_dha, tablaDha)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderStroke, ringing_cymbal, ringingCymbal)->Unit(benchmark::kMicrosecond);
