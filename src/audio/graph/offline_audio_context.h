#pragma once
// A context without a device or thread: render() advances the clock by exactly the frames
// asked for, on the calling thread. For tests, benchmarks and the render tool.

#include "audio/graph/audio_context.h"

#include <span>
#include <vector>

class OfflineAudioContext final : public AudioContext {
public:
    explicit OfflineAudioContext(double sampleRate = 48000.0);

    // Renders the next out.size() frames. Interface thread (which is also the render side).
    void render(std::span<float> out);
    // Renders the next `frames` frames into a new buffer. Interface thread.
    std::vector<float> render(std::size_t frames);
};
