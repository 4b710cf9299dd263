#include "audio/graph/dynamics_compressor_node.h"

#include "audio/graph/quantum_level.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double lookAhead = 0.006;     // seconds the signal is delayed
constexpr double detectorTime = 0.0015; // seconds the level detector averages over
constexpr double silentLevel = 0.0001;  // inputs below this are left alone

} // namespace

DynamicsCompressorNode::DynamicsCompressorNode(AudioGraph& graph)
    : AudioNode(graph),
      threshold_(*this, -24.0f, -100.0f, 0.0f),
      knee_(*this, 30.0f, 0.0f, 40.0f),
      ratio_(*this, 12.0f, 1.0f, 20.0f),
      attack_(*this, 0.003f, 0.0f, 1.0f),
      release_(*this, 0.25f, 0.0f, 1.0f)
{ }

bool DynamicsCompressorNode::finished(const RenderQuantum& quantum) const
{
    return quiet_ || !renderedIn(quantum);
}

void DynamicsCompressorNode::updateSpeeds(double attack, double release, double sampleRate)
{
    if (attack == speeds_.attack && release == speeds_.release && sampleRate == speeds_.sampleRate)
        return;
    speeds_.attack = attack;
    speeds_.release = release;
    speeds_.sampleRate = sampleRate;
    speeds_.detectorRate = 1.0 - std::exp(-1.0 / (detectorTime * sampleRate));
    speeds_.attackRate = 1.0 - std::exp(-1.0 / (attack * sampleRate));
    speeds_.releaseFactor = std::pow(10.0, 0.5 / (release * sampleRate)); // +10 dB per release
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
    const double rate = quantum.sampleRate;
    updateSpeeds(std::max<double>(attack_.render(quantum).first, 1.0 / rate),
                 std::max<double>(release_.render(quantum).first, 1.0 / rate), rate);
    // Above 320 kHz the look-ahead is as long as the delay line allows.
    const int delayFrames = static_cast<int>(std::min<long>(std::lround(lookAhead * rate), delayCapacity - frames));

    silentFrames_ = sounding ? 0 : std::min(silentFrames_ + frames, delayCapacity);
    if (!sounding && quiet_) {
        // Nothing in, nothing delayed: the gain recovers as it would on silent samples.
        envelope_.average = 1.0 - (1.0 - envelope_.average) * std::pow(1.0 - speeds_.detectorRate, frames);
        envelope_.gain = std::min(1.0, envelope_.gain * std::pow(speeds_.releaseFactor, frames));
        reduction_.store(static_cast<float>(20.0 * std::log10(envelope_.gain)), std::memory_order_relaxed);
        setOutputSilent(true);
        return;
    }
    if (!sounding)
        std::fill(input, input + frames, 0.0f);

    curve_.configure(threshold, knee, ratio);
    // Below the silent level, and below the threshold (where the curve gives x / x), the
    // attenuation is exactly 1.
    const double unityBelow = std::max(silentLevel, curve_.linearThreshold());
    alignas(16) double gains[frames];
    if (atRest(input, unityBelow))
        std::fill(gains, gains + frames, envelope_.gain);
    else
        follow(input, unityBelow, gains);

    const double makeup = curve_.makeupGain();
    const float* delayed = delay_.pass(input, delayFrames);
    float* out = output();
    for (int i = 0; i < frames; ++i)
        out[i] = static_cast<float>(delayed[i] * gains[i] * makeup);
    reduction_.store(static_cast<float>(20.0 * std::log10(envelope_.gain)), std::memory_order_relaxed);
    quiet_ = silentFrames_ > delayFrames;
    setOutputSilent(false);
}

inline void DynamicsCompressorNode::Envelope::advance(double attenuation, const Speeds& speeds)
{
    const bool releasing = attenuation > gain;
    average = std::min(1.0, average + (attenuation - average) * speeds.detectorRate);
    if (releasing)
        gain = std::min(1.0, gain * speeds.releaseFactor);
    else
        gain += (average - gain) * speeds.attackRate;
}

// True when the envelope would not move in this quantum: every input lies below the level
// where the curve starts to bend (an attenuation of exactly 1), and one frame of attenuation 1
// leaves both the detector and the gain where they are (they have settled, to the last bit).
// Then one gain serves the whole quantum.
bool DynamicsCompressorNode::atRest(const float* input, double unityBelow) const
{
    Envelope next = envelope_;
    next.advance(1.0, speeds_);
    return next == envelope_ && allBelow(input, unityBelow);
}

// The envelope frame by frame; gains[i] is the gain for frame i.
void DynamicsCompressorNode::follow(const float* input, double unityBelow, double* gains)
{
    Envelope envelope = envelope_;
    for (int i = 0; i < RenderQuantum::frames; ++i) {
        const double x = std::abs(static_cast<double>(input[i]));
        const double attenuation = x < unityBelow ? 1.0 : curve_.output(x) / x;
        envelope.advance(attenuation, speeds_);
        gains[i] = envelope.gain;
    }
    envelope_ = envelope;
}
