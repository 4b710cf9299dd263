#pragma once
// GainNode: multiplies its input by the a-rate `gain` param (default 1).

#include "audio/graph/audio_node.h"
#include "audio/graph/audio_param.h"

class GainNode final : public AudioNode {
public:
    explicit GainNode(AudioGraph& graph);

    AudioParam& gain() { return gain_; } // interface thread

private:
    void process(const RenderQuantum& quantum) override;

    AudioParam gain_;
};
