#pragma once
// DynamicsCompressorNode with the W3C defaults (threshold −24 dB, knee 30 dB, ratio 12,
// attack 0.003 s, release 0.25 s) and processing: a soft-knee static curve with make-up
// gain, an attack/release envelope on the gain reduction, and a 6 ms look-ahead delay.
// Its params are k-rate.

#include "audio/graph/audio_node.h"
#include "audio/graph/audio_param.h"
#include "audio/graph/compressor_curve.h"

#include <array>
#include <atomic>

class DynamicsCompressorNode final : public AudioNode {
public:
    explicit DynamicsCompressorNode(AudioGraph& graph);

    AudioParam& threshold() { return threshold_; }  // interface thread
    AudioParam& knee() { return knee_; }            // interface thread
    AudioParam& ratio() { return ratio_; }          // interface thread
    AudioParam& attack() { return attack_; }        // interface thread
    AudioParam& release() { return release_; }      // interface thread
    // The gain reduction of the last quantum in dB (0 or negative; make-up gain not
    // included). Any thread.
    float reduction() const { return reduction_.load(std::memory_order_relaxed); }

private:
    void process(const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;

    AudioParam threshold_;
    AudioParam knee_;
    AudioParam ratio_;
    AudioParam attack_;
    AudioParam release_;
    std::atomic<float> reduction_{0.0f};

    // Render side.
    static constexpr int delayCapacity = 2048;  // a power of two above 6 ms at 192 kHz
    CompressorCurve curve_;
    std::array<float, delayCapacity> delay_{};
    int delayWrite_ = 0;
    double detectorAverage_ = 1.0;
    double compressorGain_ = 1.0;
    int silentFrames_ = 0;  // frames of silent input in a row
    bool quiet_ = true;     // no input, and the delay line has run empty
};
