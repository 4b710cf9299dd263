#pragma once
// The automation timeline of one AudioParam, as the W3C Web Audio API defines it: events
// sorted by time, each ramp running from the event before it, setTarget approaching its
// target exponentially, equal times kept in the order they were added. Lives on the render
// side: fixed capacity, no allocation, and events that can no longer matter are dropped as
// rendering passes them. Render thread only (tests drive it directly).

#include <array>
#include <cstdint>

enum class AutomationKind : std::uint8_t { setValue, linearRamp, exponentialRamp, setTarget };

struct AutomationEvent {
    AutomationKind kind = AutomationKind::setValue;
    float value = 0.0f;        // the value set, the ramp's end value, or setTarget's target
    double time = 0.0;         // seconds: when it is set, when the ramp ends, or when setTarget begins
    double timeConstant = 0.0; // setTarget only
};

class ParamTimeline {
public:
    static constexpr int capacity = 16;

    explicit ParamTimeline(float intrinsicValue) : intrinsic_(intrinsicValue), base_{0.0, intrinsicValue} { }

    // The value the param has when no event applies (its `value` attribute).
    float intrinsicValue() const { return intrinsic_; }
    // Sets the intrinsic value; with events scheduled this also sets the value from `now` on.
    void setValue(float value, double now);

    // Adds an event; `now` is the context time at which the call takes effect (a ramp with no
    // event before it starts there). Returns false, dropping the event, when the timeline is
    // full of events still to come.
    bool insert(const AutomationEvent& event, double now);
    // Removes every event at or after `time` (a ramp whose end is at or after it included).
    void cancel(double time);

    // The value at time t (seconds), without changing anything.
    double valueAt(double t) const;

    // Writes the values of `count` frames from `startFrame` into `out` and drops events that
    // are past. Returns true when the value is constant over the frames: then only out[0] is
    // written.
    bool render(std::int64_t startFrame, double sampleRate, float* out, int count)
    {
        // A quantum that lies wholly within the curve or the hold the last one ended in carries
        // on with it, with no search through the events.
        if (carry_.frame == startFrame && count <= carry_.frames)
            return continueCarried(out, count);
        return renderEvents(startFrame, sampleRate, out, count);
    }

    bool empty() const { return count_ == 0; }

    // When the last render left a value that holds over the `count` frames from `startFrame`:
    // moves the hold past them and gives `value` the value. What render would write, without
    // writing it.
    bool continueHold(std::int64_t startFrame, int count, float& value)
    {
        if (carried_ != Carried::hold || carry_.frame != startFrame || count > carry_.frames)
            return false;
        value = static_cast<float>(carry_.value);
        carry_.frame += count;
        carry_.frames -= count;
        return true;
    }

private:
    // Where the curve before an event comes from: a ramp's start point, or the value just
    // before a setTarget begins.
    struct Origin {
        double time = 0.0;
        double value = 0.0;
    };

    // render() for a quantum worked out from the events.
    bool renderEvents(std::int64_t startFrame, double sampleRate, float* out, int count);
    double segmentValue(int next, double t) const;
    void refreshOrigins();
    void dropPast(double now);
    void removeAt(int index);

    // Where the last render left a multiplicative curve (an exponential ramp or a setTarget) or
    // a value that holds, so that the next quantum carries on without recomputing powers or
    // reading the events.
    struct Carry {
        std::int64_t frame = -1; // the frame it continues at; -1 once the events change
        double value = 0.0;
        double step = 1.0;       // factor (ramp) or decay (setTarget) per frame
        std::int32_t frames = 0; // how many frames of the segment are left (at most)
        float target = 0.0f;     // setTarget's target
    };

    // Writes the carried curve or hold to `count` frames (only out[0] for a hold, which returns
    // true) and moves the carry past them.
    bool continueCarried(float* out, int count);
    // Carries `value` as held for `frames` frames from `fromFrame`.
    void hold(std::int64_t fromFrame, float value, std::int64_t frames);

    void changed() { carry_.frame = -1; }

    // What a quantum reads first, in 40 bytes: a quantum that carries on, or whose value is
    // the intrinsic one, reads nothing else.
    std::int16_t count_ = 0;
    std::int8_t carriedNext_ = -1; // the carried segment: index of the event after it
    enum class Carried : std::uint8_t { ramp, approach, hold };
    Carried carried_ = Carried::ramp; // an exponential ramp, a setTarget, or a value that holds
    float intrinsic_;
    Carry carry_{};

    Origin base_{}; // origin of events_[0]
    std::array<AutomationEvent, capacity> events_{};
    std::array<Origin, capacity> origins_{};
};
