/*
 * Mixes each quantum's inputs into the output, zeroed when nothing sounds, and records the result
 * in a ring large enough for the biggest transform.
 */
#include "audio/graph/analyser_node.h"

#include <algorithm>

AnalyserNode::AnalyserNode(AudioGraph& graph) : AudioNode(graph), ring_(Analyser::maxFftSize), analyser_(ring_)
{
    renderUnpulled();
}

void AnalyserNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    float* out = output();
    const bool sounding = mixInputs(quantum, out);
    if (!sounding)
        std::fill(out, out + frames, 0.0f);
    ring_.write(std::span<const float>(out, frames));
    setOutputSilent(!sounding);
}
