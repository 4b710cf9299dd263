#pragma once
// A fixed delay of whole frames, a quantum at a time: the look-ahead of the master bus's
// compressor and limiter. Works in blocks rather than frame by frame, so that the nodes'
// per-frame loops only compute gains. Render side.

#include "audio/graph/render_quantum.h"

#include <algorithm>
#include <array>

template <int capacity>
class DelayLine {
    static constexpr int frames = RenderQuantum::frames;
    static_assert((capacity & (capacity - 1)) == 0 && capacity >= 2 * frames,
                  "the ring wraps by a mask, in whole quanta");

public:
    // Takes a quantum of `input` and returns the quantum that went in `delay` frames earlier
    // (0 <= delay <= capacity - frames; silence before the first input), valid until the
    // next call. Render side.
    const float* pass(const float* input, int delay)
    {
        // Writes start at whole quanta, so a quantum never wraps on the way in. The first
        // quantum of the ring is kept a second time after its end, so that none wraps on the
        // way out either.
        std::copy_n(input, frames, ring_.begin() + write_);
        if (write_ == 0)
            std::copy_n(input, frames, ring_.begin() + capacity);
        // Every write comes before the read: with a delay shorter than a quantum, the read
        // finds this quantum's own frames, as a frame-by-frame loop would.
        const float* delayed = ring_.data() + ((write_ - delay) & (capacity - 1));
        write_ = (write_ + frames) & (capacity - 1);
        return delayed;
    }

private:
    std::array<float, capacity + frames> ring_{};
    int write_ = 0;
};
