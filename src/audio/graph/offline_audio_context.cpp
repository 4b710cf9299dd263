#include "audio/graph/offline_audio_context.h"

#include <algorithm>

OfflineAudioContext::OfflineAudioContext(double sampleRate) : AudioContext(OfflineTag{}, sampleRate)
{ }

void OfflineAudioContext::render(std::span<float> out)
{
    // Quantum by quantum, handing over every command and freeing what retired in between,
    // as the two threads of a real-time context would.
    std::size_t done = 0;
    while (done < out.size()) {
        graph().collect();
        const std::size_t count = std::min<std::size_t>(out.size() - done, RenderQuantum::frames);
        graph().render(out.data() + done, count);
        done += count;
    }
    graph().collect();
}

std::vector<float> OfflineAudioContext::render(std::size_t frames)
{
    std::vector<float> out(frames);
    render(std::span<float>(out));
    return out;
}
