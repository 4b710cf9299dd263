#pragma once
// OscillatorNode: a band-limited periodic waveform ("sine", "square", "triangle",
// "sawtooth") at frequency × 2^(detune / 1200), both a-rate params (defaults 440 Hz, 0 cents).
// The waveform starts at phase 0 on its start frame.

#include "audio/graph/audio_param.h"
#include "audio/graph/audio_scheduled_source_node.h"
#include "audio/graph/periodic_wave.h"

#include <limits>
#include <optional>
#include <string_view>

// The type named as in the W3C text ("sine", ...), or nothing for another name.
std::optional<OscillatorType> oscillatorTypeFromName(std::string_view name);

class OscillatorNode final : public AudioScheduledSourceNode {
public:
    OscillatorNode(AudioGraph& graph, const PeriodicWaveSet& waves);

    OscillatorType type() const { return type_; }  // interface thread
    void setType(OscillatorType type);             // interface thread
    AudioParam& frequency() { return frequency_; } // interface thread
    AudioParam& detune() { return detune_; }       // interface thread

private:
    enum { typeMessage = firstSourceMessage };

    void receive(const NodeMessage& message, const RenderQuantum& quantum) override;
    void onStart() override;
    void process(const RenderQuantum& quantum) override;
    // Writes `count` frames of the sine from table position `index`, `step` positions a frame;
    // `nextIndex` is where the next quantum starts.
    void turnSine(double index, double nextIndex, double step, float* out, int count);

    const PeriodicWaveSet& waves_;
    OscillatorType type_ = OscillatorType::sine; // interface side

    // Render side.
    const PeriodicWave* wave_ = nullptr;
    double readIndex_ = 0.0; // position in the wave table

    // The sine at a steady pitch: sixteen points on the unit circle one frame apart, each
    // turned sixteen frames at a time. Kept for the step they were worked out for.
    static constexpr int sineLanes = 16;
    double sineStep_ = std::numeric_limits<double>::quiet_NaN();
    alignas(32) double firstLanesCos_[4]{}; // turns by 0 to 3 frames' angles
    alignas(32) double firstLanesSin_[4]{};
    double fourAndEightCos_[2]{}; // turns by 4 and 8 frames' angles
    double fourAndEightSin_[2]{};
    float turnCos_ = 1.0f;
    float turnSin_ = 0.0f;
    // One quantum's turn at that step, and the point where the next quantum starts when the
    // last was whole: for table position `carriedTo_`, turned on `carriedQuanta_` times.
    double quantumCos_ = 1.0;
    double quantumSin_ = 0.0;
    double carriedTo_ = std::numeric_limits<double>::quiet_NaN();
    double carriedCos_ = 1.0;
    double carriedSin_ = 0.0;
    int carriedQuanta_ = 0;

    // After the state above, which every quantum reads, so that it shares lines with the node's.
    AudioParam frequency_;
    AudioParam detune_;
};
