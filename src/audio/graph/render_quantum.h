#pragma once
// One render quantum: 128 frames starting at a frame of the context's clock.

#include <cstdint>

class ScratchBlocks;

struct RenderQuantum {
    static constexpr int frames = 128;

    std::int64_t startFrame = 0; // frame count since the context began
    std::uint64_t index = 0;     // counts quanta, so that a node renders once per quantum
    double sampleRate = 48000.0;
    ScratchBlocks* scratch = nullptr; // the graph's, for samples that live while a node renders

    double startTime() const { return static_cast<double>(startFrame) / sampleRate; }
};

// The frame at which something scheduled at `time` seconds happens: the nearest frame, halves
// going up. Times before 0 (and NaN) give frame 0.
std::int64_t frameAtTime(double time, double sampleRate);
