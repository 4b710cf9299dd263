#pragma once
// AnalyserNode: passes its input through unchanged and keeps the latest samples for the
// W3C analysis (see Analyser). Rendered every quantum even when its output goes nowhere.

#include "audio/graph/analyser.h"
#include "audio/graph/audio_node.h"
#include "audio/graph/sample_ring.h"

class AnalyserNode final : public AudioNode {
public:
    explicit AnalyserNode(AudioGraph& graph);

    // fftSize, smoothingTimeConstant, decibel range and the data reads. Interface thread.
    Analyser& analysis() { return analyser_; }
    unsigned fftSize() const { return analyser_.fftSize(); }
    void setFftSize(unsigned size) { analyser_.setFftSize(size); }
    unsigned frequencyBinCount() const { return analyser_.frequencyBinCount(); }
    void setSmoothingTimeConstant(double value) { analyser_.setSmoothingTimeConstant(value); }
    void getFloatTimeDomainData(std::span<float> out) { analyser_.getFloatTimeDomainData(out); }
    void getFloatFrequencyData(std::span<float> out) { analyser_.getFloatFrequencyData(out); }

private:
    void process(const RenderQuantum& quantum) override;

    SampleRing ring_;
    Analyser analyser_;
};
