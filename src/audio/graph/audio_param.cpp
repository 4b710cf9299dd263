/*
 * Turns every automation call into a command for the render side and works out each quantum's
 * values there. The interface-side methods check their arguments, then post a GraphCommand through
 * the owning node's graph; an argument that fails the check drops the call. On the render side,
 * renderFrames writes the timeline's values into a scratch block, adds the mixed outputs of
 * connected nodes, and clamps the result to the nominal range. current_ keeps the last rendered
 * value so that value() can read it from any thread.
 */
#include "audio/graph/audio_param.h"

#include "audio/graph/audio_graph.h"
#include "audio/graph/audio_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

AudioParam::AudioParam(AudioNode& owner, float defaultValue, float minValue, float maxValue)
    : min_(minValue),
      max_(maxValue),
      current_(defaultValue),
      bounded_(minValue > std::numeric_limits<float>::lowest() || maxValue < std::numeric_limits<float>::max()),
      timeline_(defaultValue),
      owner_(owner),
      default_(defaultValue)
{
    // Registers the param with its node so that the node can reach the param's inputs and retire
    // it.
    owner.addParam(*this);
}

void AudioParam::setValue(float value)
{
    // A NaN or infinite value is dropped without posting anything.
    if (!std::isfinite(value))
        return;
    GraphCommand command;
    command.kind = GraphCommand::Kind::setParamValue;
    command.param = this;
    command.event.value = value;
    owner_.graph_.post(command);
}

void AudioParam::schedule(const AutomationEvent& event)
{
    GraphCommand command;
    command.kind = GraphCommand::Kind::automate;
    command.param = this;
    command.event = event;
    owner_.graph_.post(command);
}

AudioParam& AudioParam::setValueAtTime(float value, double startTime)
{
    if (std::isfinite(value) && std::isfinite(startTime) && startTime >= 0.0)
        schedule({AutomationKind::setValue, value, startTime, 0.0});
    return *this;
}

AudioParam& AudioParam::linearRampToValueAtTime(float value, double endTime)
{
    if (std::isfinite(value) && std::isfinite(endTime) && endTime >= 0.0)
        schedule({AutomationKind::linearRamp, value, endTime, 0.0});
    return *this;
}

AudioParam& AudioParam::exponentialRampToValueAtTime(float value, double endTime)
{
    if (std::isfinite(value) && value != 0.0f && std::isfinite(endTime) && endTime >= 0.0)
        schedule({AutomationKind::exponentialRamp, value, endTime, 0.0});
    return *this;
}

AudioParam& AudioParam::setTargetAtTime(float target, double startTime, double timeConstant)
{
    if (std::isfinite(target) && std::isfinite(startTime) && startTime >= 0.0 && std::isfinite(timeConstant) &&
        timeConstant >= 0.0)
        schedule({AutomationKind::setTarget, target, startTime, timeConstant});
    return *this;
}

AudioParam& AudioParam::cancelScheduledValues(double cancelTime)
{
    if (std::isfinite(cancelTime) && cancelTime >= 0.0) {
        GraphCommand command;
        command.kind = GraphCommand::Kind::cancelAutomation;
        command.param = this;
        command.event.time = cancelTime;
        owner_.graph_.post(command);
    }
    return *this;
}

AudioParam::Block AudioParam::renderFrames(const RenderQuantum& quantum)
{
    constexpr int frames = RenderQuantum::frames;
    float* values = quantum.scratch->take();
    // The graph's scratch can run out; the param's own values_ array then takes its place.
    if (values == nullptr)
        values = values_;
    // True when the timeline holds one value through the quantum; then only values[0] is written.
    bool constant = timeline_.render(quantum.startFrame, quantum.sampleRate, values, frames);
    // Inputs that sound make the frames differ, so the block is no longer constant.
    if (inputs_ != nullptr && addInputs(quantum, constant, values))
        constant = false;
    if (bounded_) {
        // A constant block clamps only its first value, since that is the only one read.
        const int count = constant ? 1 : frames;
        for (int i = 0; i < count; ++i)
            values[i] = std::clamp(values[i], min_, max_);
    }
    // The last frame is the value the quantum ends on, and value() reports it.
    current_.store(constant ? values[0] : values[frames - 1], std::memory_order_relaxed);
    return {constant, values[0], values};
}

bool AudioParam::addInputs(const RenderQuantum& quantum, bool constant, float* values)
{
    constexpr int frames = RenderQuantum::frames;
    alignas(16) float inputMix[frames];
    if (!AudioNode::mix(inputs_, quantum, inputMix))
        return false;
    // Only values[0] was written, so it is spread to every frame before the inputs are added.
    if (constant)
        std::fill(values + 1, values + frames, values[0]);
    for (int i = 0; i < frames; ++i)
        values[i] += inputMix[i];
    return true;
}
