// Timing proof of the real path: the null output paced in real time, the tick timer's thread
// and the Qt event loop, 30 s of 4/4 at 600 bpm with eight subdivisions (80 clicks a second).
// The output is recorded as the device would receive it and compared with an offline
// rendering of the same song: every planned click is looked for near its planned frame and
// its onset error measured in samples. The second run holds the interface thread up for
// 100 ms at random moments (the look-ahead is 150 ms): still no click may go missing.
//
// Reports: clicks (planned), found (clicks whose window matches the offline rendering),
// max_onset_error (samples), max_difference (largest sample difference over the recording).

#include <benchmark/benchmark.h>

#include "audio/engine/offline_engine.h"
#include "rhythm/meter.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr double rate = 48000.0;
constexpr double playSeconds = 30.0;

Song fastSubdivided()
{
    Rhythm rhythm = buildMeter(4, 4);
    for (Beat& beat : rhythm.beats)
        beat.subs = 8;
    return liveSong(rhythm, 600);
}

// Keeps every frame the device is handed, from the render thread, into memory set aside
// beforehand.
class Recorder final : public AudioNode {
public:
    Recorder(AudioGraph& graph, std::size_t frames) : AudioNode(graph), frames_(frames) { renderUnpulled(); }
    const std::vector<float>& frames() const { return frames_; }
    std::int64_t recorded() const { return recorded_.load(std::memory_order_acquire); }

private:
    void process(const RenderQuantum& quantum) override
    {
        float* out = output();
        if (!mixInputs(quantum, out))
            std::fill(out, out + RenderQuantum::frames, 0.0f);
        for (int i = 0; i < RenderQuantum::frames; ++i) {
            const auto frame = static_cast<std::size_t>(quantum.startFrame + i);
            if (frame < frames_.size())
                frames_[frame] = out[i];
        }
        recorded_.store(quantum.startFrame + RenderQuantum::frames, std::memory_order_release);
        setOutputSilent(false);
    }

    std::vector<float> frames_;
    std::atomic<std::int64_t> recorded_{0};
};

// A real-time context on the null output whose destination feeds a recorder.
class RecordingContext final : public AudioContext {
public:
    RecordingContext() : AudioContext(nullOutput())
    {
        seedRandom(1); // the offline rendering's noise offsets
        recorder_ = graph().adopt(new Recorder(graph(), static_cast<std::size_t>((playSeconds + 5) * rate)));
        destination().connect(*recorder_);
    }
    const Recorder& recorder() const { return *recorder_; }

private:
    static AudioContextOptions nullOutput()
    {
        AudioContextOptions options;
        options.sampleRate = rate;
        options.useSystemOutput = false;
        return options;
    }
    std::shared_ptr<Recorder> recorder_;
};

struct Proof {
    int clicks = 0;
    int found = 0;
    int maxOnsetError = 0;
    double maxDifference = 0.0;
};

// Compares the recording, whose first planned click lies at `offset` frames past the offline
// rendering's, with the offline rendering, click by click.
Proof compare(const std::vector<float>& recorded, std::size_t offset, const std::vector<float>& reference,
              const std::vector<long>& clickFrames)
{
    constexpr int window = 300; // frames of each click compared
    constexpr int search = 8;   // onset errors looked for, in frames either side
    Proof proof;
    for (long at : clickFrames) {
        if (at + window + search >= static_cast<long>(reference.size()))
            break;
        ++proof.clicks;
        int bestLag = 0;
        double best = INFINITY;
        double energy = 0.0;
        // Nearest lags first, and only a strictly better match moves the onset, so a window
        // that matches equally at every lag (a silent subdivision) reports no error.
        for (int step = 0; step <= 2 * search; ++step) {
            const int lag = step % 2 ? (step + 1) / 2 : -(step / 2);
            double error = 0.0;
            for (int j = 0; j < window; ++j) {
                const double d = recorded[offset + at + lag + j] - reference[at + j];
                error += d * d;
            }
            if (error < best) {
                best = error;
                bestLag = lag;
            }
        }
        for (int j = 0; j < window; ++j)
            energy += reference[at + j] * reference[at + j];
        // A click counts as found where the recording matches it; its onset error is then
        // the lag of that match (a click not found has no onset to speak of).
        if (best <= 1e-9 * energy) {
            ++proof.found;
            proof.maxOnsetError = std::max(proof.maxOnsetError, std::abs(bestLag));
        }
    }
    for (std::size_t i = 0; i + offset < recorded.size() && i < reference.size(); ++i)
        proof.maxDifference = std::max(proof.maxDifference, std::abs(double(recorded[i + offset]) - reference[i]));
    return proof;
}

void playInRealTime(benchmark::State& state, bool holdUps)
{
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Proof proof;
    int stalls = 0;
    for (auto _ : state) {
        RecordingContext* context = nullptr;
        AudioEngine engine({}, 0.15, 20, [&context] {
            auto made = std::make_unique<RecordingContext>();
            context = made.get();
            return std::unique_ptr<AudioContext>(std::move(made));
        });
        engine.play(fastSubdivided());
        const double start = engine.recent().front().time;

        std::mt19937 random(2024);
        QTimer stall;
        stall.setSingleShot(true);
        QObject::connect(&stall, &QTimer::timeout, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++stalls;
            stall.start(std::uniform_int_distribution<int>(150, 900)(random));
        });
        if (holdUps)
            stall.start(300);
        QTimer::singleShot(static_cast<int>(playSeconds * 1000), &app, &QCoreApplication::quit);
        app.exec();
        stall.stop();
        engine.stop(false);

        // The same song offline, its first beat 0.1 s after 0.
        OfflineEngine offline(rate);
        offline.engine().play(fastSubdivided());
        std::vector<float> reference;
        offline.play(playSeconds - 0.5, &reference);
        Planner planner(fastSubdivided(), 0.1);
        std::vector<long> clickFrames;
        for (auto event = planner.next(); event && event->time < playSeconds - 1.0; event = planner.next())
            clickFrames.push_back(std::lround(event->time * rate));
        const auto offset = static_cast<std::size_t>(std::lround((start - 0.1) * rate));
        benchmark::DoNotOptimize(context->recorder().recorded()); // its frames are visible here
        proof = compare(context->recorder().frames(), offset, reference, clickFrames);
    }
    state.counters["clicks"] = proof.clicks;
    state.counters["found"] = proof.found;
    state.counters["max_onset_error"] = proof.maxOnsetError;
    state.counters["max_difference"] = proof.maxDifference;
    state.counters["holdups"] = stalls;
}

void BM_RealTime600BpmEightSubdivisions(benchmark::State& state)
{
    playInRealTime(state, false);
}
BENCHMARK(BM_RealTime600BpmEightSubdivisions)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RealTimeWithHoldUps(benchmark::State& state)
{
    playInRealTime(state, true);
}
BENCHMARK(BM_RealTimeWithHoldUps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
