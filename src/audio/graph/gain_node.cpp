/*
 * Scales the mixed input by the gain param: by one value when the gain holds through the quantum,
 * otherwise frame by frame. No input, or a gain held at zero, gives silence.
 */
#include "audio/graph/gain_node.h"

#include "audio/graph/lanes.h"

#include <algorithm>
#include <limits>

namespace {

// The input times the gain, frame by frame or by one value for the quantum.
WIDE_RENDER_LOOP
void applyGain(const float* in, const AudioParam::Block& gain, float* out)
{
    constexpr int frames = RenderQuantum::frames;
    if (gain.constant) {
        for (int i = 0; i < frames; ++i)
            out[i] = in[i] * gain.first;
    } else {
        for (int i = 0; i < frames; ++i)
            out[i] = in[i] * gain.values[i];
    }
}

} // namespace

GainNode::GainNode(AudioGraph& graph)
    : AudioNode(graph), gain_(*this, 1.0f, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())
{ }

void GainNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    float* out = output();
    const float* in = sumInputs(quantum, out);
    const AudioParam::Block gain = gain_.render(quantum); // also when silent: keeps it current
    // Either case writes no samples and only flags the output silent.
    if (in == nullptr || (gain.constant && gain.first == 0.0f)) {
        setOutputSilent(true);
        return;
    }
    // A gain held at exactly 1 leaves the samples unchanged; they are copied into out only when
    // sumInputs returned another buffer.
    if (!gain.constant || gain.first != 1.0f)
        applyGain(in, gain, out);
    else if (in != out)
        std::copy(in, in + frames, out);
    setOutputSilent(false);
}
