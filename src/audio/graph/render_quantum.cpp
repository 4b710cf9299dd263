/*
 * Rounds time × sampleRate to a frame: 0.5 s at 48 kHz gives 24000.
 */
#include "audio/graph/render_quantum.h"

#include <cmath>

std::int64_t frameAtTime(double time, double sampleRate)
{
    const double frame = std::floor(time * sampleRate + 0.5);
    if (!(frame > 0.0))
        return 0;
    return static_cast<std::int64_t>(frame);
}
