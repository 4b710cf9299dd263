#pragma once
// DynamicsCompressorNode with the W3C defaults (threshold −24 dB, knee 30 dB, ratio 12,
// attack 0.003 s, release 0.25 s) and processing: a soft-knee static curve with make-up
// gain, an attack/release envelope on the gain reduction, and a 6 ms look-ahead delay.
// Its params are k-rate.

#include "audio/graph/audio_node.h"
#include "audio/graph/audio_param.h"
#include "audio/graph/compressor_curve.h"
#include "audio/graph/delay_line.h"

#include <atomic>

class DynamicsCompressorNode final : public AudioNode {
public:
    explicit DynamicsCompressorNode(AudioGraph& graph);

    AudioParam& threshold() { return threshold_; } // interface thread
    AudioParam& knee() { return knee_; }           // interface thread
    AudioParam& ratio() { return ratio_; }         // interface thread
    AudioParam& attack() { return attack_; }       // interface thread
    AudioParam& release() { return release_; }     // interface thread
    // The gain reduction of the last quantum in dB (0 or negative; make-up gain not
    // included). Any thread.
    float reduction() const { return reduction_.load(std::memory_order_relaxed); }

private:
    // How far the envelope moves per frame; kept while attack, release and the rate hold.
    struct Speeds {
        double attack = -1.0, release = -1.0, sampleRate = 0.0; // what they were computed for
        double detectorRate = 0.0, attackRate = 0.0, releaseFactor = 1.0;
    };
    // The level detector and the compressor gain.
    struct Envelope {
        double average = 1.0;
        double gain = 1.0;
        // One frame with the curve's attenuation for that frame.
        void advance(double attenuation, const Speeds& speeds);
        bool operator==(const Envelope&) const = default;
    };

    void process(const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;
    void updateSpeeds(double attack, double release, double sampleRate);
    bool atRest(const float* input, double unityBelow) const;
    void follow(const float* input, double unityBelow, double* gains);

    AudioParam threshold_;
    AudioParam knee_;
    AudioParam ratio_;
    AudioParam attack_;
    AudioParam release_;
    std::atomic<float> reduction_{0.0f};

    // Render side.
    static constexpr int delayCapacity = 2048; // a power of two above 6 ms at 192 kHz
    CompressorCurve curve_;
    Speeds speeds_;
    DelayLine<delayCapacity> delay_;
    Envelope envelope_;
    int silentFrames_ = 0; // frames of silent input in a row
    bool quiet_ = true;    // no input, and the delay line has run empty
};
