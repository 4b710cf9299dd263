/*
 * Wraps an AudioEngine whose audio context comes from the factory passed in the constructor, which
 * also keeps a raw pointer to it. context() makes the engine create the context first. Times in
 * seconds become frames by rounding. play alternates ticks and renders in 20 ms steps.
 */
#include "audio/engine/offline_engine.h"

#include <algorithm>
#include <cmath>
#include <span>

OfflineEngine::OfflineEngine(double sampleRate, EngineEvents events)
    : engine_(std::move(events), 0.15, 0, [this, sampleRate] {
          auto context = std::make_unique<OfflineAudioContext>(sampleRate);
          context_ = context.get();
          return std::unique_ptr<AudioContext>(std::move(context));
      })
{ }

OfflineAudioContext& OfflineEngine::context()
{
    engine_.ensure();
    return *context_;
}

void OfflineEngine::tick()
{
    engine_.tick();
}

std::size_t OfflineEngine::frames(double seconds)
{
    // For example, 0.02 s at 48000 Hz gives 960 frames. Negative times give 0.
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * context().sampleRate())));
}

void OfflineEngine::renderFrames(std::size_t count, std::vector<float>* out)
{
    OfflineAudioContext& ctx = context();
    // Without `out`, the frames are still rendered, so the audio clock moves just as far.
    if (out == nullptr) {
        std::vector<float> scratch(count);
        ctx.render(std::span<float>(scratch));
        return;
    }
    // New samples go after those already in `out`.
    const std::size_t start = out->size();
    out->resize(start + count);
    ctx.render(std::span<float>(*out).subspan(start));
}

void OfflineEngine::render(double seconds, std::vector<float>* out)
{
    renderFrames(frames(seconds), out);
}

void OfflineEngine::play(double seconds, std::vector<float>* out)
{
    const std::size_t total = frames(seconds);
    const std::size_t step = frames(tickSeconds);
    // The last step is cut short. For 0.05 s at 48 kHz, total is 2400 and step is 960, so it
    // renders 960, 960 and 480 frames, with a tick before each.
    for (std::size_t done = 0; done < total; done += step) {
        tick();
        renderFrames(std::min(step, total - done), out);
    }
}
