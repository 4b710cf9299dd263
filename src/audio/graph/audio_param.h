#pragma once
// An AudioParam: a value with scheduled automation and, optionally, node outputs added into
// it (a-rate, computed for every frame). The interface thread schedules; every call becomes a
// command for the render side, which keeps its own copy of the timeline.

#include "audio/graph/param_timeline.h"
#include "audio/graph/render_quantum.h"

#include <algorithm>
#include <atomic>

class AudioNode;
struct Connection;

class AudioParam {
public:
    AudioParam(AudioNode& owner, float defaultValue, float minValue, float maxValue);
    AudioParam(const AudioParam&) = delete;
    AudioParam& operator=(const AudioParam&) = delete;

    // The value most recently rendered (the default before any rendering). Any thread.
    float value() const { return current_.load(std::memory_order_relaxed); }
    // Sets the value now (with automation scheduled: a setValueAtTime at the current time).
    // Interface thread.
    void setValue(float value);

    float defaultValue() const { return default_; } // any thread
    float minValue() const { return min_; }         // any thread
    float maxValue() const { return max_; }         // any thread

    // W3C automation methods. Times are absolute context time in seconds. A call the W3C
    // text rejects (a value that is not finite, a negative time or time constant, an
    // exponential ramp to 0) is ignored. Interface thread.
    AudioParam& setValueAtTime(float value, double startTime);
    AudioParam& linearRampToValueAtTime(float value, double endTime);
    AudioParam& exponentialRampToValueAtTime(float value, double endTime);
    AudioParam& setTargetAtTime(float target, double startTime, double timeConstant);
    AudioParam& cancelScheduledValues(double cancelTime);

    // One quantum of values.
    struct Block {
        bool constant = true; // every frame has `first`
        float first = 0.0f;
        const float* values = nullptr; // every frame's value when not constant
    };
    // Computes the quantum's values: the timeline plus the inputs, clamped to the nominal
    // range. Render thread only (the owning node calls it once per quantum). Most params hold a
    // value through most quanta, which is answered here, where it is inlined into the node.
    Block render(const RenderQuantum& quantum)
    {
        if (inputs_ == nullptr) {
            if (timeline_.empty())
                return holding(timeline_.intrinsicValue());
            float value;
            if (timeline_.continueHold(quantum.startFrame, RenderQuantum::frames, value))
                return holding(value);
        }
        return renderFrames(quantum);
    }

private:
    friend class AudioGraph;
    friend class AudioNode;

    void schedule(const AutomationEvent& event);
    bool hasInputs() const { return inputs_ != nullptr; }

    // A quantum through which the value holds: no frame is written.
    Block holding(float value)
    {
        if (bounded_)
            value = std::clamp(value, min_, max_);
        current_.store(value, std::memory_order_relaxed);
        return {true, value, nullptr};
    }
    // A quantum whose values may move: the timeline's frames plus the inputs.
    Block renderFrames(const RenderQuantum& quantum);
    // Adds the inputs' sum to `values` (only values[0] written when `constant`); false, leaving
    // them as they are, when every input is silent.
    bool addInputs(const RenderQuantum& quantum, bool constant, float* values);

    // What every quantum reads, in the param's first cache line with the start of the
    // timeline: a quantum that carries on with a curve reads nothing more.
    Connection* inputs_ = nullptr; // render side
    const float min_;
    const float max_;
    std::atomic<float> current_;
    const bool bounded_;     // whether the nominal range is narrower than every float
    ParamTimeline timeline_; // render side

    AudioNode& owner_;
    const float default_;
    // The values when the graph's scratch is all in use.
    alignas(64) float values_[RenderQuantum::frames]{};
};
