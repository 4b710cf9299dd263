#pragma once
// PeakLimiterNode: the last stage before the output. Samples at or below the threshold pass
// unchanged, only delayed by the look-ahead; a louder peak is met by a gain that has glided
// down to bring it exactly to the threshold by the time it leaves, and recovers slowly
// afterwards. So no sample reaches the device above full scale and nothing is clipped. The
// ceiling may be set lower, to leave room for what joins after the limiter.

#include "audio/graph/audio_node.h"
#include "audio/graph/delay_line.h"

#include <array>
#include <cstdint>

class PeakLimiterNode final : public AudioNode {
public:
    // The highest level that leaves the limiter unless its ceiling is set lower (about
    // -0.45 dB of full scale).
    static constexpr double threshold = 0.95;
    // Seconds over which the gain glides down before a peak.
    static constexpr double lookAhead = 0.002;
    // Time constant in seconds of the gain's recovery after a peak.
    static constexpr double recovery = 0.06;

    explicit PeakLimiterNode(AudioGraph& graph);

    // Seconds by which the output lags the input. Any thread.
    double latency() const;
    // The highest level that leaves the limiter, from the next quantum on: within (0,
    // threshold]. Interface thread.
    void setCeiling(double level);
    double ceiling() const { return ceiling_; } // interface thread

private:
    static constexpr int ceilingMessage = 1;

    void receive(const NodeMessage& message, const RenderQuantum& quantum) override;
    void process(const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;
    bool atRest(const float* input) const;
    void limit(const float* input, double* sums);

    static constexpr int capacity = 1024; // a power of two above the look-ahead at 192 kHz

    const int window_; // look-ahead in frames; the output lags by window_ - 1 frames
    const double recoveryRate_;

    double ceiling_ = threshold; // interface side

    // Render side.
    double renderCeiling_ = threshold;
    DelayLine<capacity> delay_;
    // The smallest gain any sample of the window needs: a queue of (frame, gain) pairs
    // with rising gains, oldest first.
    std::array<std::int64_t, capacity> minFrame_{};
    std::array<double, capacity> minGain_{};
    int minHead_ = 0;
    int minCount_ = 0;
    std::int64_t frame_ = 0;
    double held_ = 1.0; // the needed gain with its slow recovery
    // The last window_ held gains, averaged into the applied gain.
    std::array<double, capacity> recent_{};
    int recentWrite_ = 0;
    double recentSum_;
    int recentBelowOne_ = 0; // held gains below 1 in recent_
    int silentFrames_ = 0;
    bool quiet_ = true;
};
