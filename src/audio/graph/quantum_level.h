#pragma once
// Whether a quantum stays below a level: how the master bus's compressor and limiter find
// the quanta that they may pass with one gain.

#include "audio/graph/render_quantum.h"

#include <cmath>

// True when every sample of a quantum is below `level` in magnitude (a NaN is not below
// anything). Any thread.
inline bool allBelow(const float* samples, double level)
{
    // A float bound at or under the level, so that no sample passes that the level would stop.
    float bound = static_cast<float>(level);
    if (bound > level)
        bound = std::nextafter(bound, 0.0f);
    int below = 0; // counted, not stopped at the first loud sample, so that it vectorises
    for (int i = 0; i < RenderQuantum::frames; ++i)
        below += std::abs(samples[i]) < bound;
    return below == RenderQuantum::frames;
}
