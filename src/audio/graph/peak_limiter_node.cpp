#include "audio/graph/peak_limiter_node.h"

#include "audio/graph/audio_graph.h"

#include <algorithm>
#include <cmath>

PeakLimiterNode::PeakLimiterNode(AudioGraph& graph)
    : AudioNode(graph),
      window_(std::clamp(static_cast<int>(std::lround(lookAhead * graph.sampleRate())), 1,
                         capacity)),
      recoveryRate_(1.0 - std::exp(-1.0 / (recovery * graph.sampleRate()))),
      recentSum_(window_)
{
    recent_.fill(1.0);
}

double PeakLimiterNode::latency() const
{
    return (window_ - 1) / graph_.sampleRate();
}

bool PeakLimiterNode::finished(const RenderQuantum& quantum) const
{
    return quiet_ || !renderedIn(quantum);
}

void PeakLimiterNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    alignas(16) float input[frames];
    const bool sounding = mixInputs(quantum, input);
    silentFrames_ = sounding ? 0 : std::min(silentFrames_ + frames, capacity);
    if (!sounding && quiet_) {
        setOutputSilent(true);
        return;
    }
    if (!sounding)
        std::fill(input, input + frames, 0.0f);
    float* out = output();
    for (int i = 0; i < frames; ++i)
        limit(input[i], out[i]);
    // Quiet once the delay line has run empty and the gain is back at 1.
    quiet_ = silentFrames_ >= window_ && recentBelowOne_ == 0;
    setOutputSilent(false);
}

// Every sample asks for the gain that brings it to the threshold (1 when it is below). The
// smallest request of the next window_ samples, held with a slow recovery, is averaged over
// window_ frames: the average reaches a peak's request no later than the peak itself leaves
// the delay line, so the peak comes out at the threshold at most.
void PeakLimiterNode::limit(float input, float& output)
{
    constexpr int mask = capacity - 1;
    const double level = std::abs(static_cast<double>(input));
    const double needed = level > threshold ? threshold / level : 1.0;

    while (minCount_ > 0 && minGain_[(minHead_ + minCount_ - 1) & mask] >= needed)
        --minCount_;
    const int tail = (minHead_ + minCount_) & mask;
    minFrame_[tail] = frame_;
    minGain_[tail] = needed;
    ++minCount_;
    if (minFrame_[minHead_] <= frame_ - window_) {
        minHead_ = (minHead_ + 1) & mask;
        --minCount_;
    }
    ++frame_;

    held_ = std::min(minGain_[minHead_], held_ + (1.0 - held_) * recoveryRate_);
    if (1.0 - held_ < 1e-5)
        held_ = 1.0;  // a recovery that has arrived, so quiet passages pass bit for bit

    const double leaving = recent_[recentWrite_];
    recentBelowOne_ += (held_ < 1.0) - (leaving < 1.0);
    recentSum_ += held_ - leaving;
    recent_[recentWrite_] = held_;
    recentWrite_ = recentWrite_ + 1 == window_ ? 0 : recentWrite_ + 1;
    if (recentBelowOne_ == 0)
        recentSum_ = window_;  // no rounding left behind from the last peak

    delay_[delayWrite_] = input;
    const float delayed = delay_[(delayWrite_ - (window_ - 1)) & mask];
    delayWrite_ = (delayWrite_ + 1) & mask;
    output = recentBelowOne_ == 0 ? delayed
                                  : static_cast<float>(delayed * (recentSum_ / window_));
}
