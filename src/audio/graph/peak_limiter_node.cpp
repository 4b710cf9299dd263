#include "audio/graph/peak_limiter_node.h"

#include "audio/graph/audio_graph.h"
#include "audio/graph/quantum_level.h"

#include <algorithm>
#include <cmath>

PeakLimiterNode::PeakLimiterNode(AudioGraph& graph)
    : AudioNode(graph),
      window_(std::clamp(static_cast<int>(std::lround(lookAhead * graph.sampleRate())), 1,
                         capacity - RenderQuantum::frames + 1)),
      recoveryRate_(1.0 - std::exp(-1.0 / (recovery * graph.sampleRate()))),
      recentSum_(window_)
{
    recent_.fill(1.0);
}

double PeakLimiterNode::latency() const
{
    return (window_ - 1) / graph_.sampleRate();
}

void PeakLimiterNode::setCeiling(double level)
{
    level = std::clamp(std::isfinite(level) ? level : threshold, 0.01, threshold);
    if (level == ceiling_)
        return;
    ceiling_ = level;
    post({ceilingMessage, level, 0.0, nullptr});
}

void PeakLimiterNode::receive(const NodeMessage& message, const RenderQuantum&)
{
    if (message.code == ceilingMessage)
        renderCeiling_ = message.first;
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
    const float* delayed = delay_.pass(input, window_ - 1);
    float* out = output();
    if (atRest(input)) {
        // The delayed input leaves as it is. Each frame's request of 1 would replace the lone
        // 1 in the min-queue, and 1s would pass through a window of 1s: only the clock moves.
        std::copy_n(delayed, frames, out);
        frame_ += frames;
    } else {
        alignas(16) double sums[frames];
        limit(input, sums);
        for (int i = 0; i < frames; ++i)
            out[i] = static_cast<float>(delayed[i] * (sums[i] / window_));
    }
    // Quiet once the delay line has run empty and the gain is back at 1.
    quiet_ = silentFrames_ >= window_ && recentBelowOne_ == 0;
    setOutputSilent(false);
}

// True when the quantum leaves the gain at 1 throughout: no input above the ceiling, no held
// gain below 1 in the window (so the gain has fully recovered), and nothing but a request of
// 1 in the min-queue (a request a hair below 1 may linger there after the gain has snapped
// back; the full path lets it expire).
bool PeakLimiterNode::atRest(const float* input) const
{
    return recentBelowOne_ == 0 && minCount_ == 1 && minGain_[minHead_] == 1.0 && allBelow(input, renderCeiling_);
}

// Every sample asks for the gain that brings it to the ceiling (1 when it is below). The
// smallest request of the next window_ samples, held with a slow recovery, is averaged over
// window_ frames: the average reaches a peak's request no later than the peak itself leaves
// the delay line, so the peak comes out at the ceiling at most. sums[i] is the window's sum
// for frame i (window_ itself while no held gain in it is below 1).
void PeakLimiterNode::limit(const float* input, double* sums)
{
    constexpr int mask = capacity - 1;
    // The running state in locals, so that the compiler keeps it in registers.
    double held = held_;
    double recentSum = recentSum_;
    int recentBelowOne = recentBelowOne_;
    int recentWrite = recentWrite_;
    int minHead = minHead_;
    int minCount = minCount_;
    std::int64_t frame = frame_;
    const double ceiling = renderCeiling_;
    for (int i = 0; i < RenderQuantum::frames; ++i) {
        const double level = std::abs(static_cast<double>(input[i]));
        const double needed = level > ceiling ? ceiling / level : 1.0;

        while (minCount > 0 && minGain_[(minHead + minCount - 1) & mask] >= needed)
            --minCount;
        const int tail = (minHead + minCount) & mask;
        minFrame_[tail] = frame;
        minGain_[tail] = needed;
        ++minCount;
        if (minFrame_[minHead] <= frame - window_) {
            minHead = (minHead + 1) & mask;
            --minCount;
        }
        ++frame;

        held = std::min(minGain_[minHead], held + (1.0 - held) * recoveryRate_);
        if (1.0 - held < 1e-5)
            held = 1.0; // a recovery that has arrived, so quiet passages pass bit for bit

        const double leaving = recent_[recentWrite];
        recentBelowOne += (held < 1.0) - (leaving < 1.0);
        recentSum += held - leaving;
        recent_[recentWrite] = held;
        recentWrite = recentWrite + 1 == window_ ? 0 : recentWrite + 1;
        if (recentBelowOne == 0)
            recentSum = window_; // no rounding left behind from the last peak
        sums[i] = recentSum;
    }
    held_ = held;
    recentSum_ = recentSum;
    recentBelowOne_ = recentBelowOne;
    recentWrite_ = recentWrite;
    minHead_ = minHead;
    minCount_ = minCount;
    frame_ = frame;
}
