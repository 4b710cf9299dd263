#pragma once
// An engine on an offline context for the engine's tests: the test renders to move the
// clock and ticks by hand; the whole output is kept, so a sample's index is its frame.

#include "audio/engine/offline_engine.h"
#include "audio/test_rate.h"
#include "rhythm/plan_helpers.h"

#include <cmath>
#include <vector>

class EngineRun {
public:
    EngineRun() : offline_(testRate, EngineEvents{.onEnd = [this] { ++ends; }, .onOutputStatus = {}}) { }

    AudioEngine& engine() { return offline_.engine(); }
    OfflineAudioContext& context() { return offline_.context(); }
    double clock() { return context().currentTime(); }
    void tick() { offline_.tick(); }
    // Moves the clock on without a tick (the interface thread is held up).
    void stall(double seconds) { offline_.render(seconds, &out); }
    // Plays on, a tick before every 20 ms.
    void run(double seconds) { offline_.play(seconds, &out); }
    // The frame at which the listener hears something scheduled at `time`.
    long heardFrame(double time) { return std::lround((time + engine().outputDelay()) * context().sampleRate()); }

    std::vector<float> out;
    int ends = 0;

private:
    OfflineEngine offline_;
};

inline Song oneBarSong(const Rhythm& rhythm, double bpm, int bars = 1, int countInBars = 0)
{
    return makeSong({makeSection(rhythm, bpm, bars)}, countInBars);
}

// The first frame at or after `from` whose sample is not silent.
inline long firstSound(const std::vector<float>& samples, long from)
{
    for (long i = std::max(0L, from); i < static_cast<long>(samples.size()); ++i)
        if (samples[i] != 0.0f)
            return i;
    return -1;
}

inline double peak(const std::vector<float>& samples, long from = 0, long to = -1)
{
    double top = 0.0;
    const long end = to < 0 ? static_cast<long>(samples.size()) : std::min<long>(to, samples.size());
    for (long i = std::max(0L, from); i < end; ++i)
        top = std::max(top, static_cast<double>(std::abs(samples[i])));
    return top;
}
