#include "audio/graph/gain_node.h"

#include <limits>

GainNode::GainNode(AudioGraph& graph)
    : AudioNode(graph),
      gain_(*this, 1.0f, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())
{
}

void GainNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    float* out = output();
    const bool sounding = mixInputs(quantum, out);
    const AudioParam::Block gain = gain_.render(quantum);  // also when silent: keeps it current
    if (!sounding || (gain.constant && gain.first == 0.0f)) {
        setOutputSilent(true);
        return;
    }
    if (gain.constant) {
        if (gain.first != 1.0f)
            for (int i = 0; i < frames; ++i)
                out[i] *= gain.first;
    } else {
        for (int i = 0; i < frames; ++i)
            out[i] *= gain.values[i];
    }
    setOutputSilent(false);
}
