#include "audio/graph/dynamics_compressor_node.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double lookAhead = 0.006;        // seconds the signal is delayed
constexpr double detectorTime = 0.0015;    // seconds the level detector averages over
constexpr double silentLevel = 0.0001;     // inputs below this are left alone

}  // namespace

DynamicsCompressorNode::DynamicsCompressorNode(AudioGraph& graph)
    : AudioNode(graph), threshold_(*this, -24.0f, -100.0f, 0.0f),
      knee_(*this, 30.0f, 0.0f, 40.0f), ratio_(*this, 12.0f, 1.0f, 20.0f),
      attack_(*this, 0.003f, 0.0f, 1.0f), release_(*this, 0.25f, 0.0f, 1.0f)
{
}

bool DynamicsCompressorNode::finished(const RenderQuantum& quantum) const
{
    return quiet_ || !renderedIn(quantum);
}

// The W3C processing: per sample, the static curve gives an attenuation; a detector averages
// it; the compressor gain follows the average down at the attack rate and climbs back
// 10 dB per `release` seconds; the delayed input is multiplied by that gain and the make-up
// gain. The params are k-rate: read once per quantum.
void DynamicsCompressorNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    alignas(16) float input[frames];
    const bool sounding = mixInputs(quantum, input);
    const double threshold = threshold_.render(quantum).first;
    const double knee = knee_.render(quantum).first;
    const double ratio = ratio_.render(quantum).first;
    const double attack = std::max<double>(attack_.render(quantum).first, 1.0 / quantum.sampleRate);
    const double release = std::max<double>(release_.render(quantum).first, 1.0 / quantum.sampleRate);

    const double rate = quantum.sampleRate;
    const double detectorRate = 1.0 - std::exp(-1.0 / (detectorTime * rate));
    const double attackRate = 1.0 - std::exp(-1.0 / (attack * rate));
    const double releaseFactor = std::pow(10.0, 0.5 / (release * rate));  // +10 dB per release
    const int delayFrames = static_cast<int>(std::lround(lookAhead * rate));

    silentFrames_ = sounding ? 0 : std::min(silentFrames_ + frames, delayCapacity);
    if (!sounding && quiet_) {
        // Nothing in, nothing delayed: the gain recovers as it would on silent samples.
        detectorAverage_ = 1.0 - (1.0 - detectorAverage_) * std::pow(1.0 - detectorRate, frames);
        compressorGain_ = std::min(1.0, compressorGain_ * std::pow(releaseFactor, frames));
        reduction_.store(static_cast<float>(20.0 * std::log10(compressorGain_)),
                         std::memory_order_relaxed);
        setOutputSilent(true);
        return;
    }
    if (!sounding)
        std::fill(input, input + frames, 0.0f);

    curve_.configure(threshold, knee, ratio);
    const double makeup = curve_.makeupGain();
    double average = detectorAverage_;
    double gain = compressorGain_;
    float* out = output();
    for (int i = 0; i < frames; ++i) {
        const double x = std::abs(static_cast<double>(input[i]));
        const double attenuation = x < silentLevel ? 1.0 : curve_.output(x) / x;
        const bool releasing = attenuation > gain;
        average = std::min(1.0, average + (attenuation - average) * detectorRate);
        if (releasing)
            gain = std::min(1.0, gain * releaseFactor);
        else
            gain += (average - gain) * attackRate;

        delay_[delayWrite_] = input[i];
        const float delayed = delay_[(delayWrite_ - delayFrames) & (delayCapacity - 1)];
        delayWrite_ = (delayWrite_ + 1) & (delayCapacity - 1);
        out[i] = static_cast<float>(delayed * gain * makeup);
    }
    detectorAverage_ = average;
    compressorGain_ = gain;
    reduction_.store(static_cast<float>(20.0 * std::log10(gain)), std::memory_order_relaxed);
    quiet_ = silentFrames_ > delayFrames;
    setOutputSilent(false);
}
