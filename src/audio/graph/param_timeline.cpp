#include "audio/graph/param_timeline.h"

#include "audio/graph/lanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isRamp(AutomationKind kind)
{
    return kind == AutomationKind::linearRamp || kind == AutomationKind::exponentialRamp;
}

double targetCurve(double target, double startValue, double elapsed, double timeConstant)
{
    if (timeConstant <= 0.0)
        return target;
    return target + (startValue - target) * std::exp(-elapsed / timeConstant);
}

double rampValue(AutomationKind kind, double t0, double v0, double t1, double v1, double t)
{
    if (t >= t1)
        return v1;
    if (t <= t0)
        return v0;
    const double fraction = (t - t0) / (t1 - t0);
    if (kind == AutomationKind::linearRamp)
        return v0 + (v1 - v0) * fraction;
    // An exponential ramp from 0, or across 0, holds its start value until its end.
    if (v0 == 0.0 || v0 * v1 < 0.0)
        return v0;
    return v0 * std::pow(v1 / v0, fraction);
}

// Event times are sums such as currentTime + 0.1, which land a rounding error either side of
// the frame they mean. A frame within a millionth of a frame of an event reaches it, so an
// envelope set for a source's first frame (sources start on the rounded frame) is already in
// force there rather than one frame late, when the param would sound at its old value.
constexpr double frameSlack = 1e-6;

bool reached(double time, std::int64_t frame, double sampleRate)
{
    return time * sampleRate <= static_cast<double>(frame) + frameSlack;
}

// The first frame from `from` that reaches `time`.
std::int64_t firstFrameAtOrAfter(double time, double sampleRate, std::int64_t from)
{
    const double estimate = std::ceil(time * sampleRate - frameSlack);
    if (!(estimate > static_cast<double>(from)))
        return from;
    return static_cast<std::int64_t>(std::min(estimate, 9.0e18));
}

// A count of frames for the carry, which keeps at most 2^31 - 1 (half a day at 48 kHz; a longer
// segment is simply looked up again then).
std::int32_t carriedFrames(std::int64_t frames)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(frames, std::numeric_limits<std::int32_t>::max()));
}

// Writes value × factor^i to the `count` frames of `out`; returns the value for the frame
// after them. Eight interleaved products, so that frames do not wait on each other, kept in
// two vectors of four so that they multiply and narrow together.
WIDE_RENDER_LOOP
double exponentialCurve(double value, double factor, float* out, int count)
{
    const double factor2 = factor * factor;
    const double factor4 = factor2 * factor2;
    const FourDoubles step = FourDoubles{} + factor4 * factor4;
    FourDoubles early = {value, value * factor, value * factor2, value * factor2 * factor};
    FourDoubles late = early * factor4;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        storeLanes(out + i, __builtin_convertvector(early, FourFloats));
        storeLanes(out + i + 4, __builtin_convertvector(late, FourFloats));
        early *= step;
        late *= step;
    }
    const double lanes[8] = {early[0], early[1], early[2], early[3], late[0], late[1], late[2], late[3]};
    const int written = i;
    for (int lane = 0; i < count; ++i, ++lane)
        out[i] = static_cast<float>(lanes[lane]);
    return lanes[count - written]; // the lane that would have written the frame after
}

// Writes a setTarget's approach from `value` towards `target`, decaying by `decay` a frame,
// to the `count` frames of `out`; returns the value for the frame after them.
double approach(double value, double target, double decay, float* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(value);
        value = target + (value - target) * decay;
    }
    return value;
}

} // namespace

void ParamTimeline::setValue(float value, double now)
{
    intrinsic_ = value;
    if (count_ == 0) {
        base_ = {now, value};
        changed();
        return;
    }
    insert({AutomationKind::setValue, value, now, 0.0}, now);
}

bool ParamTimeline::insert(const AutomationEvent& event, double now)
{
    if (count_ + 2 > capacity)
        dropPast(now);
    // After the events at the same time, before later ones.
    int position = 0;
    while (position < count_ && events_[position].time <= event.time)
        ++position;

    AutomationEvent added = event;
    bool needsStart = false;
    if (isRamp(event.kind)) {
        if (position == 0) {
            // Nothing before the ramp: it runs from the value now, or is a jump when its end
            // has already passed.
            if (event.time <= now)
                added.kind = AutomationKind::setValue;
            else
                needsStart = true;
        } else if (events_[position - 1].kind == AutomationKind::setTarget && events_[position - 1].time <= now &&
                   now < event.time) {
            // A ramp after a setTarget that has begun runs from where the approach is now.
            needsStart = true;
        }
    }
    const int needed = needsStart ? 2 : 1;
    if (count_ + needed > capacity)
        return false;

    AutomationEvent start{};
    if (needsStart)
        start = {AutomationKind::setValue, static_cast<float>(valueAt(now)), now, 0.0};
    std::move_backward(events_.begin() + position, events_.begin() + count_, events_.begin() + count_ + needed);
    if (needsStart)
        events_[position++] = start;
    events_[position] = added;
    count_ += needed;
    refreshOrigins();
    changed();
    return true;
}

void ParamTimeline::cancel(double time)
{
    int keep = 0;
    while (keep < count_ && events_[keep].time < time)
        ++keep;
    count_ = keep;
    changed();
}

void ParamTimeline::refreshOrigins()
{
    for (int j = 0; j < count_; ++j) {
        const AutomationEvent& event = events_[j];
        if (j == 0) {
            origins_[0] = base_;
            continue;
        }
        const AutomationEvent& previous = events_[j - 1];
        const Origin& before = origins_[j - 1];
        if (isRamp(event.kind)) {
            // A ramp starts at the event before it; a setTarget before it (not yet begun)
            // gives way to the ramp, which starts from the value before the setTarget.
            origins_[j] = {previous.time, previous.kind == AutomationKind::setTarget
                                              ? before.value
                                              : static_cast<double>(previous.value)};
        } else {
            const double held =
                previous.kind == AutomationKind::setTarget
                    ? targetCurve(previous.value, before.value, event.time - previous.time, previous.timeConstant)
                    : previous.value;
            origins_[j] = {event.time, held};
        }
    }
}

double ParamTimeline::segmentValue(int next, double t) const
{
    if (next < count_ && isRamp(events_[next].kind)) {
        const AutomationEvent& ramp = events_[next];
        const Origin& origin = origins_[next];
        return rampValue(ramp.kind, origin.time, origin.value, ramp.time, ramp.value, t);
    }
    if (next == 0)
        return count_ == 0 ? intrinsic_ : base_.value;
    const AutomationEvent& previous = events_[next - 1];
    if (previous.kind == AutomationKind::setTarget)
        return targetCurve(previous.value, origins_[next - 1].value, t - previous.time, previous.timeConstant);
    return previous.value;
}

double ParamTimeline::valueAt(double t) const
{
    int next = 0;
    while (next < count_ && events_[next].time <= t)
        ++next;
    return segmentValue(next, t);
}

void ParamTimeline::removeAt(int index)
{
    std::move(events_.begin() + index + 1, events_.begin() + count_, events_.begin() + index);
    std::move(origins_.begin() + index + 1, origins_.begin() + count_, origins_.begin() + index);
    --count_;
    changed();
}

void ParamTimeline::dropPast(double now)
{
    // The first event matters only until the second has begun.
    while (count_ >= 2 && events_[1].time <= now) {
        base_ = origins_[1];
        removeAt(0);
    }
    // A setTarget that has come as close to its target as a float can tell ends there.
    if (count_ >= 1) {
        const AutomationEvent& last = events_[count_ - 1];
        if (last.kind == AutomationKind::setTarget && last.time <= now) {
            const double value = valueAt(now);
            if (std::abs(value - last.value) <= 1e-7 * std::max(1.0, std::abs(static_cast<double>(last.value)))) {
                base_ = {now, value};
                events_[0] = {AutomationKind::setValue, last.value, now, 0.0};
                count_ = 1;
                origins_[0] = base_;
                changed();
            }
        }
    }
}

bool ParamTimeline::continueCarried(float* out, int count)
{
    bool constant = false;
    switch (carried_) {
    case Carried::ramp:
        carry_.value = exponentialCurve(carry_.value, carry_.step, out, count);
        break;
    case Carried::approach:
        carry_.value = approach(carry_.value, carry_.target, carry_.step, out, count);
        break;
    case Carried::hold:
        out[0] = static_cast<float>(carry_.value);
        constant = true;
        break;
    }
    carry_.frame += count;
    carry_.frames -= count;
    return constant;
}

void ParamTimeline::hold(std::int64_t fromFrame, float value, std::int64_t frames)
{
    carry_ = {fromFrame, value, 1.0, carriedFrames(frames), 0.0f};
    carriedNext_ = -1;
    carried_ = Carried::hold;
}

bool ParamTimeline::renderEvents(std::int64_t startFrame, double sampleRate, float* out, int count)
{
    if (count_ == 0) {
        out[0] = intrinsic_;
        return true;
    }
    const double startTime = static_cast<double>(startFrame) / sampleRate;
    dropPast(startTime); // leaves one event at least
    const AutomationEvent& last = events_[count_ - 1];
    if (reached(last.time, startFrame, sampleRate) && last.kind != AutomationKind::setTarget) {
        // Past every event: the last value holds until the events change.
        out[0] = last.value;
        hold(startFrame + count, last.value, std::numeric_limits<std::int64_t>::max());
        return true;
    }
    if (!reached(events_[0].time, startFrame + count - 1, sampleRate) && !isRamp(events_[0].kind)) {
        // Before every event, which starts where it is set: the value holds until it.
        const float value = static_cast<float>(segmentValue(0, startTime));
        out[0] = value;
        const std::int64_t next = startFrame + count;
        hold(next, value, firstFrameAtOrAfter(events_[0].time, sampleRate, next) - next);
        return true;
    }

    int next = 0;
    int n = 0;
    while (n < count) {
        const std::int64_t frame = startFrame + n;
        const double t = static_cast<double>(frame) / sampleRate;
        while (next < count_ && reached(events_[next].time, frame, sampleRate))
            ++next;
        // The segment lasts until the next event's time (a ramp runs up to its end).
        std::int64_t boundary = std::numeric_limits<std::int64_t>::max();
        if (next < count_)
            boundary = firstFrameAtOrAfter(events_[next].time, sampleRate, frame + 1);
        const int end = static_cast<int>(std::min<std::int64_t>(boundary - startFrame, count));

        // Within a segment each curve steps by a constant: added, multiplied, or decayed.
        const bool carried = carry_.frame == frame && carriedNext_ == next;
        const auto carry = [&](double value, double step, bool ramp, float target) {
            carry_ = {frame, value, step, carriedFrames(boundary - frame), target};
            carriedNext_ = static_cast<std::int8_t>(next);
            carried_ = ramp ? Carried::ramp : Carried::approach;
        };
        if (next < count_ && isRamp(events_[next].kind)) {
            const AutomationEvent& ramp = events_[next];
            const Origin& origin = origins_[next];
            const double length = ramp.time - origin.time;
            if (ramp.kind == AutomationKind::linearRamp) {
                const double slope = (ramp.value - origin.value) / length;
                for (int i = n; i < end; ++i) {
                    const double ti = static_cast<double>(startFrame + i) / sampleRate;
                    out[i] = static_cast<float>(origin.value + slope * (ti - origin.time));
                }
            } else if (origin.value == 0.0 || origin.value * ramp.value < 0.0) {
                std::fill(out + n, out + end, static_cast<float>(origin.value));
            } else {
                if (!carried) {
                    carry(segmentValue(next, t), std::pow(ramp.value / origin.value, 1.0 / (length * sampleRate)), true,
                          0.0f);
                }
                continueCarried(out + n, end - n);
            }
        } else if (next > 0 && events_[next - 1].kind == AutomationKind::setTarget &&
                   events_[next - 1].timeConstant > 0.0) {
            if (!carried) {
                carry(segmentValue(next, t), std::exp(-1.0 / (events_[next - 1].timeConstant * sampleRate)), false,
                      events_[next - 1].value);
            }
            continueCarried(out + n, end - n);
        } else {
            std::fill(out + n, out + end, static_cast<float>(segmentValue(next, t)));
        }
        n = end;
    }
    return false;
}
