// Planner speed: planning throughput for a dense rhythm, and the cost of planning a
// beat after 24 hours of playback against the first minute (it must not grow: the planner
// keeps one beat's events and nothing that lengthens with the playback).
//
// The dense rhythm: 4/4 with nine subdivisions per beat, nine tabla syllables per beat riding
// on them, a bol layer at 4 syllables per unit and a polyrhythm of 17, at 120 bpm.

#include <benchmark/benchmark.h>
#include <time.h>

#include "rhythm/meter.h"
#include "rhythm/planner.h"
#include "rhythm/subdivision.h"

namespace {

constexpr double kStart = 0.1;
constexpr double kBpm = 120;

Song denseSong()
{
    Rhythm r = applySubdivision(buildMeter(4, 4), *findSubdivision("9"));
    r.voice = "tabla";
    for (Beat& beat : r.beats)
        beat.bols = std::vector<std::string>{"Dha", "ge", "na", "ti", "na", "ka", "dhi", "na", "Ta"};
    r.bolLayer = BolLayer{"bols", true, {"Dha", "Dhin", "-", "Na", "Tin", "Ta", "Tere", "Kita"}, 4, 0.9};
    r.poly = Polyrhythm{"poly", true, 17, 0.7};
    return liveSong(r, kBpm);
}

// Plans until `seconds` of playback from the planner's position are planned; returns beats.
std::int64_t planFor(Planner& planner, double seconds)
{
    const double until = planner.time() + seconds;
    std::int64_t beats = 0;
    while (planner.time() < until || planner.queued() > 0) {
        auto event = planner.next();
        if (!event)
            break;
        if (event->kind == EventKind::Beat)
            ++beats;
        benchmark::DoNotOptimize(event);
    }
    return beats;
}

void BM_PlannerDenseThroughput(benchmark::State& state)
{
    Planner planner(denseSong(), kStart);
    std::int64_t events = 0;
    for (auto _ : state) {
        auto event = planner.next();
        benchmark::DoNotOptimize(event);
        ++events;
    }
    state.SetItemsProcessed(events); // items_per_second = planned events per second
    state.counters["playback_hours"] = (planner.time() - kStart) / 3600;
}
BENCHMARK(BM_PlannerDenseThroughput);

// A planner that has already planned `hours` of playback.
const Planner& plannerAfter(double hours)
{
    static Planner fresh(denseSong(), kStart);
    static Planner aged = [] {
        Planner planner(denseSong(), kStart);
        planFor(planner, 24 * 3600.0);
        return planner;
    }();
    return hours > 0 ? aged : fresh;
}

// Each iteration plans one minute of playback from a copy of the planner at the given age.
void costPerBeat(benchmark::State& state, double hours)
{
    const Planner& origin = plannerAfter(hours);
    std::int64_t beats = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Planner planner = origin;
        state.ResumeTiming();
        beats += planFor(planner, 60);
    }
    state.SetItemsProcessed(beats); // items_per_second = beats planned per second
    state.counters["time_per_beat"] =
        benchmark::Counter(static_cast<double>(beats), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["start_hours"] = (origin.time() - kStart) / 3600;
}

void BM_PlannerCostPerBeatFirstMinute(benchmark::State& state)
{
    costPerBeat(state, 0);
}
void BM_PlannerCostPerBeatAfter24Hours(benchmark::State& state)
{
    costPerBeat(state, 24);
}
BENCHMARK(BM_PlannerCostPerBeatFirstMinute);
BENCHMARK(BM_PlannerCostPerBeatAfter24Hours);

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The two minutes measured in turn within each iteration, on the thread's CPU clock, so that
// load from other programs on the machine falls on both alike: the ratio is the figure to read.
void BM_PlannerCostPerBeatPaired(benchmark::State& state)
{
    const Planner& fresh = plannerAfter(0);
    const Planner& aged = plannerAfter(24);
    double freshSeconds = 0, agedSeconds = 0;
    std::int64_t freshBeats = 0, agedBeats = 0;
    for (auto _ : state) {
        Planner a = fresh, b = aged;
        double t0 = threadCpuSeconds();
        freshBeats += planFor(a, 60);
        double t1 = threadCpuSeconds();
        agedBeats += planFor(b, 60);
        double t2 = threadCpuSeconds();
        freshSeconds += t1 - t0;
        agedSeconds += t2 - t1;
    }
    const double freshNs = freshSeconds * 1e9 / static_cast<double>(freshBeats);
    const double agedNs = agedSeconds * 1e9 / static_cast<double>(agedBeats);
    state.counters["first_minute_ns_per_beat"] = freshNs;
    state.counters["after_24h_ns_per_beat"] = agedNs;
    state.counters["after_24h_over_first_minute"] = agedNs / freshNs;
}
BENCHMARK(BM_PlannerCostPerBeatPaired)->MinTime(2);

} // namespace
