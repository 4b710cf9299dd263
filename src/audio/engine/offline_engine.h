#pragma once
// An engine on an offline context, driven by its owner: the audio clock moves only when the
// owner renders, and the scheduler ticks only when the owner asks, so playback can be rendered
// faster than real time and checked sample by sample (tests, benchmarks, the render tool).

#include "audio/engine/audio_engine.h"
#include "audio/graph/offline_audio_context.h"

#include <vector>

class OfflineEngine {
public:
    // The engine's ticks are 20 ms of audio time apart, as the tick timer's are of real time.
    static constexpr double tickSeconds = 0.02;

    // Interface thread.
    explicit OfflineEngine(double sampleRate = 48000.0, EngineEvents events = {});

    AudioEngine& engine() { return engine_; } // interface thread
    // The context, opened with the engine's master bus. Interface thread.
    OfflineAudioContext& context();

    // One tick of the engine, as its tick timer makes them. Interface thread.
    void tick();
    // Renders `seconds` of sound (to the nearest frame) without ticking, appending it to
    // `out` when given. Interface thread.
    void render(double seconds, std::vector<float>* out = nullptr);
    // Renders `seconds` of sound with a tick before every 20 ms of it. Interface thread.
    void play(double seconds, std::vector<float>* out = nullptr);

private:
    std::size_t frames(double seconds);
    void renderFrames(std::size_t count, std::vector<float>* out);

    OfflineAudioContext* context_ = nullptr; // owned by the engine
    AudioEngine engine_;
};
