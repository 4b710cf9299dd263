#include "audio/graph/biquad_filter_node.h"

#include "audio/graph/audio_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

std::optional<BiquadFilterType> biquadFilterTypeFromName(std::string_view name)
{
    if (name == "lowpass")
        return BiquadFilterType::lowpass;
    if (name == "highpass")
        return BiquadFilterType::highpass;
    if (name == "bandpass")
        return BiquadFilterType::bandpass;
    return std::nullopt;
}

BiquadCoefficients biquadCoefficients(BiquadFilterType type, double frequency, double q,
                                      double sampleRate)
{
    constexpr BiquadCoefficients passThrough{1.0, 0.0, 0.0, 0.0, 0.0};
    constexpr BiquadCoefficients silence{0.0, 0.0, 0.0, 0.0, 0.0};
    const double normalised = frequency / (sampleRate / 2.0);  // 1 at Nyquist
    // At the ends of the range the formulas degenerate; these are their limits.
    if (type == BiquadFilterType::lowpass) {
        if (normalised >= 1.0)
            return passThrough;
        if (normalised <= 0.0)
            return silence;
    } else if (type == BiquadFilterType::highpass) {
        if (normalised >= 1.0)
            return silence;
        if (normalised <= 0.0)
            return passThrough;
    } else {
        if (normalised <= 0.0 || normalised >= 1.0)
            return silence;
        if (q <= 0.0)
            return passThrough;
    }

    const double w0 = std::numbers::pi * normalised;
    const double cosW0 = std::cos(w0);
    const double sinW0 = std::sin(w0);
    double b0, b1, b2, a0, a1, a2;
    if (type == BiquadFilterType::bandpass) {
        const double alpha = sinW0 / (2.0 * q);
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW0;
        a2 = 1.0 - alpha;
    } else {
        // Lowpass and highpass: Q is a resonance in decibels.
        const double alpha = sinW0 / (2.0 * std::pow(10.0, q / 20.0));
        const double k = type == BiquadFilterType::lowpass ? 1.0 - cosW0 : 1.0 + cosW0;
        b0 = k / 2.0;
        b1 = type == BiquadFilterType::lowpass ? k : -k;
        b2 = k / 2.0;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW0;
        a2 = 1.0 - alpha;
    }
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

BiquadFilterNode::BiquadFilterNode(AudioGraph& graph)
    : AudioNode(graph), frequency_(*this, 350.0f, 0.0f, static_cast<float>(graph.sampleRate() / 2.0)),
      q_(*this, 1.0f, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())
{
}

void BiquadFilterNode::setType(BiquadFilterType type)
{
    type_ = type;
    post({typeMessage, static_cast<double>(type), 0.0, nullptr});
}

void BiquadFilterNode::receive(const NodeMessage& message, const RenderQuantum&)
{
    if (message.code == typeMessage)
        renderType_ = static_cast<BiquadFilterType>(static_cast<int>(message.first));
}

bool BiquadFilterNode::finished(const RenderQuantum& quantum) const
{
    // Its ringing is heard only while something pulls it.
    return quiet_ || !renderedIn(quantum);
}

void BiquadFilterNode::process(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    float* io = output();
    const bool sounding = mixInputs(quantum, io);
    const AudioParam::Block frequency = frequency_.render(quantum);
    const AudioParam::Block q = q_.render(quantum);
    if (!sounding) {
        if (quiet_) {
            setOutputSilent(true);
            return;
        }
        std::fill(io, io + frames, 0.0f);
    }

    double x1 = x1_, x2 = x2_, y1 = y1_, y2 = y2_;
    auto filter = [&](const BiquadCoefficients& c, float in) {
        const double x = in;
        // The term in y1 last, so that only one multiply-add waits for the previous output.
        const double y = (c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a2 * y2) - c.a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    };
    const double nyquist = quantum.sampleRate / 2.0;
    auto clampFrequency = [&](float hz) { return std::clamp<double>(hz, 0.0, nyquist); };
    if (frequency.constant && q.constant) {
        const BiquadCoefficients c = biquadCoefficients(
            renderType_, clampFrequency(frequency.first), q.first, quantum.sampleRate);
        // The feed-forward sum of every frame first, in a loop free of recursion.
        alignas(16) double forward[frames];
        forward[0] = c.b0 * io[0] + c.b1 * x1 + c.b2 * x2;
        forward[1] = c.b0 * io[1] + c.b1 * io[0] + c.b2 * x1;
        for (int i = 2; i < frames; ++i)
            forward[i] = c.b0 * io[i] + c.b1 * io[i - 1] + c.b2 * static_cast<double>(io[i - 2]);
        x1 = io[frames - 1];
        x2 = io[frames - 2];
        // Then the feedback two frames a step: the second frame of a pair is expanded over the
        // first, so each pair waits on the pair before by a single multiply-add.
        const double pairY1 = c.a1 * c.a1 - c.a2;
        const double pairY2 = c.a1 * c.a2;
        static_assert(frames % 2 == 0);
        for (int i = 0; i < frames; i += 2) {
            const double first = (forward[i] - c.a2 * y2) - c.a1 * y1;
            const double second = (forward[i + 1] - c.a1 * forward[i] + pairY2 * y2) + pairY1 * y1;
            io[i] = static_cast<float>(first);
            io[i + 1] = static_cast<float>(second);
            y2 = first;
            y1 = second;
        }
    } else {
        for (int i = 0; i < frames; ++i) {
            const float hz = frequency.constant ? frequency.first : frequency.values[i];
            const float qi = q.constant ? q.first : q.values[i];
            const BiquadCoefficients c =
                biquadCoefficients(renderType_, clampFrequency(hz), qi, quantum.sampleRate);
            io[i] = filter(c, io[i]);
        }
    }
    // Flush what has decayed below hearing (and below denormals).
    constexpr double tiny = 1e-15;
    if (std::abs(y1) < tiny && std::abs(y2) < tiny)
        y1 = y2 = 0.0;
    if (!std::isfinite(y1) || !std::isfinite(y2))
        x1 = x2 = y1 = y2 = 0.0;  // an unstable filter recovers instead of ringing NaN
    x1_ = x1;
    x2_ = x2;
    y1_ = y1;
    y2_ = y2;
    quiet_ = !sounding && x1 == 0.0 && x2 == 0.0 && std::abs(y1) < 1e-9 && std::abs(y2) < 1e-9;
    setOutputSilent(false);
}
