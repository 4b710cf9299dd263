#pragma once
// A fixed delay of whole frames, a quantum at a time: the look-ahead of the master bus's
// compressor and limiter. Copies in blocks rather than frame by frame, so that the nodes'
// per-frame loops only compute gains. Render side.

#include "audio/graph/render_quantum.h"

#include <algorithm>
#include <array>

template <int capacity>
class DelayLine {
    static_assert((capacity & (capacity - 1)) == 0, "the ring wraps by a mask");
    static_assert(capacity >= 2 * RenderQuantum::frames);

public:
    // Takes a quantum of `input` and fills `delayed` with the quantum that went in `delay`
    // frames earlier (0 <= delay <= capacity - frames; silence before the first input).
    void pass(const float* input, float* delayed, int delay)
    {
        constexpr int frames = RenderQuantum::frames;
        // Every write comes before every read: with a delay shorter than a quantum, the
        // reads find this quantum's own frames, as a frame-by-frame loop would.
        copyIn(input, write_);
        copyOut((write_ - delay) & mask, delayed);
        write_ = (write_ + frames) & mask;
    }

private:
    static constexpr int mask = capacity - 1;

    void copyIn(const float* from, int at)
    {
        const int first = std::min(RenderQuantum::frames, capacity - at);
        std::copy(from, from + first, ring_.begin() + at);
        std::copy(from + first, from + RenderQuantum::frames, ring_.begin());
    }

    void copyOut(int at, float* to) const
    {
        const int first = std::min(RenderQuantum::frames, capacity - at);
        std::copy(ring_.begin() + at, ring_.begin() + at + first, to);
        std::copy(ring_.begin(), ring_.begin() + (RenderQuantum::frames - first), to + first);
    }

    std::array<float, capacity> ring_{};
    int write_ = 0;
};
