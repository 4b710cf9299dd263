// AudioParam automation against the W3C closed forms, rendered through a gain fed by 1.

#include "graph_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every frame count below is in frames at this rate, and the tests render in 128-frame quanta, so
// 1280 frames is 10 quanta, or about 26.67 ms.
constexpr double rate = 48000.0;

// Gives the time at which a frame starts, so it can be matched against event times; frame 480
// gives 0.01 s.
double timeOf(std::size_t frame)
{
    return static_cast<double>(frame) / rate;
}

// Every frame of `rendered` against `expected(t)`, to float precision.
void expectCurve(const std::vector<float>& rendered, const std::function<double(double)>& expected,
                 std::size_t from = 0)
{
    // Stops after five failing frames, so one wrong curve does not flood the log with thousands of
    // lines; the rest of the frames are then left unchecked.
    int reported = 0;
    for (std::size_t i = from; i < rendered.size() && reported < 5; ++i) {
        const double want = expected(timeOf(i));
        // The tolerance is 2e-6 absolute for values up to 1 and 2e-6 relative above that. For
        // example, an expected 0.25 allows ±2e-6, and an expected 4 allows ±8e-6.
        if (std::abs(rendered[i] - want) > 2e-6 * std::max(1.0, std::abs(want))) {
            ADD_FAILURE() << "frame " << i << " (t = " << timeOf(i) << "): " << rendered[i] << ", expected " << want;
            ++reported;
        }
    }
}

TEST(AudioParam, SetValueAtTimeHoldsTheDefaultUntilItsTime)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValueAtTime(0.25f, 0.01);
    expectCurve(context.render(2000), [](double t) { return t < 0.01 ? 1.0 : 0.25; });
}

TEST(AudioParam, AnEventARoundingErrorPastAFrameTakesEffectOnThatFrame)
{
    // Voices schedule at sums such as currentTime + 0.1; here 384 / 48000 + 0.1 lands a hair
    // above frame 5184 in double arithmetic. The envelope must be in force on the frame the
    // source starts on, not one frame later at the gain's default of 1 (a full-scale spike).
    const double t = 384.0 / rate + 0.1;
    // Checks that the double sum really does land past frame 5184; otherwise the test would not
    // exercise the rounding case it is named for.
    ASSERT_GT(t * rate, 5184.0);
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValueAtTime(0.0001f, t);
    probe.gain->gain().exponentialRampToValueAtTime(0.9f, t + 0.002);
    const std::vector<float> rendered = context.render(5400);
    // Frame 5183 is before the event and still has the default of 1. Frame 5184 must already carry
    // the envelope's start, and 96 frames (0.002 s) later the ramp has reached 0.9.
    EXPECT_FLOAT_EQ(rendered[5183], 1.0f);
    EXPECT_FLOAT_EQ(rendered[5184], 0.0001f);
    EXPECT_NEAR(rendered[5184 + 96], 0.9f, 1e-6);
}

TEST(AudioParam, LinearRampRunsFromThePreviousEvent)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValueAtTime(0.2f, 0.01).linearRampToValueAtTime(0.8f, 0.03);
    expectCurve(context.render(2400), [](double t) {
        if (t < 0.01)
            return 1.0;
        if (t >= 0.03)
            return 0.8;
        // Float literals are used so that the expected ends match the float values the param
        // stores, not the nearer double values.
        return 0.2f + (0.8f - 0.2f) * (t - 0.01) / 0.02;
    });
}

TEST(AudioParam, ExponentialRampFollowsTheGeometricCurve)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValueAtTime(0.0001f, 0.01);
    probe.gain->gain().exponentialRampToValueAtTime(0.8f, 0.012);
    probe.gain->gain().exponentialRampToValueAtTime(0.0001f, 0.3);
    // The ends are taken through float for the same reason: the param holds 0.0001f, not 0.0001.
    const double v0 = 0.0001f, v1 = 0.8f;
    expectCurve(context.render(16000), [&](double t) {
        if (t < 0.01)
            return 1.0;
        // The value grows geometrically between the ramp's ends. Halfway, at t = 0.011, it is
        // sqrt(0.0001 * 0.8), about 0.00894.
        if (t < 0.012)
            return v0 * std::pow(v1 / v0, (t - 0.01) / 0.002);
        // The second ramp starts from where the first one ended, at (0.012, 0.8).
        if (t < 0.3)
            return v1 * std::pow(v0 / v1, (t - 0.012) / 0.288);
        return v0;
    });
}

TEST(AudioParam, SetTargetApproachesExponentiallyFromTheValueBeforeIt)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValueAtTime(0.9f, 0.0).setTargetAtTime(0.1f, 0.005, 0.02);
    expectCurve(context.render(9600), [](double t) {
        if (t < 0.005)
            return 0.9f * 1.0;
        // Before its start time the setTarget holds 0.9. After it, the value falls toward 0.1 by e
        // each time constant; at t = 0.025 it is 0.1 + 0.8 / e, about 0.394.
        return 0.1f + (0.9f - 0.1f) * std::exp(-(t - 0.005) / 0.02);
    });
}

TEST(AudioParam, RampAfterASetTargetNotYetBegunStartsWhereTheSetTargetWouldHave)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    gain.setValueAtTime(0.5f, 0.0).setTargetAtTime(0.0f, 0.02, 0.01);
    gain.linearRampToValueAtTime(1.0f, 0.04);
    // The ramp replaces the setTarget: from (0.02, 0.5) to (0.04, 1).
    expectCurve(context.render(2400), [](double t) {
        if (t < 0.02)
            return 0.5;
        if (t >= 0.04)
            return 1.0;
        return 0.5 + 0.5 * (t - 0.02) / 0.02;
    });
}

TEST(AudioParam, RampAfterARunningSetTargetStartsFromItsValueNow)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    gain.setValueAtTime(1.0f, 0.0).setTargetAtTime(0.0f, 0.0, 0.01);
    // Only the first ten quanta are rendered before the ramp is added, so the setTarget has
    // already run for t0 seconds by then.
    std::vector<float> rendered = context.render(1280); // 10 quanta: t0 = 1280 / rate
    const double t0 = timeOf(1280);
    // This is the setTarget's value when the ramp is added: e^(-2.667), about 0.0695. The ramp
    // runs from there rather than from the 1 set at time 0.
    const double v0 = std::exp(-t0 / 0.01);
    gain.linearRampToValueAtTime(0.5f, 0.05);
    const std::vector<float> more = context.render(2560);
    rendered.insert(rendered.end(), more.begin(), more.end());
    expectCurve(rendered, [&](double t) {
        if (t < t0)
            return std::exp(-t / 0.01);
        if (t >= 0.05)
            return 0.5;
        return v0 + (0.5 - v0) * (t - t0) / (0.05 - t0);
    });
}

TEST(AudioParam, CancelInTheMiddleOfARampRemovesTheRamp)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    gain.setValueAtTime(0.2f, 0.0).linearRampToValueAtTime(1.0f, 0.1);
    std::vector<float> rendered = context.render(2560);
    // Rendering has already reached about 0.0533 s, inside the ramp. Cancelling from 0.05 still
    // removes the ramp, because its end event at 0.1 lies after the cancel time.
    gain.cancelScheduledValues(0.05); // the ramp ends after 0.05: it goes
    const std::vector<float> more = context.render(1280);
    rendered.insert(rendered.end(), more.begin(), more.end());
    expectCurve(rendered, [](double t) {
        if (t < timeOf(2560))
            return 0.2f + (1.0f - 0.2f) * t / 0.1;
        return 0.2f * 1.0; // back to the event before the ramp
    });
}

TEST(AudioParam, CancelThenSetTargetStartsFromTheCurveLeftBehind)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    gain.setValueAtTime(0.0f, 0.0).linearRampToValueAtTime(1.0f, 0.01);
    gain.setTargetAtTime(0.3f, 0.02, 0.005).linearRampToValueAtTime(1.0f, 0.06);
    // The cancel removes only the ramp to 1 at 0.06. The new setTarget at 0.04 then starts from
    // the earlier setTarget's value at 0.04: 0.3 + 0.7e^-4, about 0.3128.
    gain.cancelScheduledValues(0.05).setTargetAtTime(0.0f, 0.04, 0.002);
    const double at40 = 0.3 + 0.7 * std::exp(-(0.04 - 0.02) / 0.005);
    expectCurve(context.render(2880), [&](double t) {
        if (t < 0.01)
            return t / 0.01;
        if (t < 0.02)
            return 1.0;
        if (t < 0.04)
            return 0.3 + 0.7 * std::exp(-(t - 0.02) / 0.005);
        return at40 * std::exp(-(t - 0.04) / 0.002);
    });
}

TEST(AudioParam, EventsAtTheSameTimeApplyInTheOrderAdded)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    // Of two events at 0.01, the later-added 0.6 wins. The ramp then runs from 0.6, and the 0.1
    // set at 0.02, added after the ramp ending at 0.02, is what holds from then on.
    gain.setValueAtTime(0.3f, 0.01).setValueAtTime(0.6f, 0.01);
    gain.linearRampToValueAtTime(0.9f, 0.02).setValueAtTime(0.1f, 0.02);
    expectCurve(context.render(1440), [](double t) {
        if (t < 0.01)
            return 1.0;
        if (t < 0.02)
            return 0.6f + (0.9f - 0.6f) * (t - 0.01) / 0.01;
        return 0.1f * 1.0;
    });
}

TEST(AudioParam, RampWithNothingBeforeItStartsAtTheTimeOfTheCall)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    std::vector<float> rendered = context.render(1280);
    // With no event before it, the ramp starts from the current value 1 at the time of the call,
    // 1280 / 48000 s, and reaches 0 at 0.0375.
    probe.gain->gain().linearRampToValueAtTime(0.0f, 0.0375); // called at 1280 / rate
    const std::vector<float> more = context.render(1280);
    rendered.insert(rendered.end(), more.begin(), more.end());
    const double t0 = timeOf(1280);
    expectCurve(rendered, [&](double t) {
        if (t < t0)
            return 1.0;
        return t >= 0.0375 ? 0.0 : 1.0 - (t - t0) / (0.0375 - t0);
    });
}

TEST(AudioParam, ExponentialRampFromZeroOrAcrossZeroHoldsThenJumps)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    // An exponential ramp that starts at 0, or whose ends differ in sign, has no geometric curve.
    // The param holds the start value until the ramp's end time and then jumps to the ramp's
    // value.
    probe.gain->gain().setValueAtTime(0.0f, 0.0).exponentialRampToValueAtTime(0.5f, 0.01);
    probe.gain->gain().setValueAtTime(-0.25f, 0.02).exponentialRampToValueAtTime(0.5f, 0.03);
    expectCurve(context.render(1920), [](double t) {
        if (t < 0.01)
            return 0.0;
        if (t < 0.02)
            return 0.5;
        return t < 0.03 ? -0.25 : 0.5;
    });
}

TEST(AudioParam, CallsTheW3CTextRejectsAreIgnored)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of these calls has a NaN, negative or infinite argument, a ramp to zero or a negative
    // time constant. None of them may change the curve, which must stay at the default 1
    // throughout.
    gain.setValueAtTime(nan, 0.0);
    gain.setValueAtTime(0.5f, -1.0);
    gain.setValueAtTime(0.5f, inf);
    gain.linearRampToValueAtTime(0.5f, std::nan(""));
    gain.exponentialRampToValueAtTime(0.0f, 0.01); // to 0: rejected
    gain.setTargetAtTime(0.5f, 0.0, -1.0);
    gain.cancelScheduledValues(-3.0);
    gain.setValue(nan);
    expectCurve(context.render(1280), [](double) { return 1.0; });
}

TEST(AudioParam, SetTargetWithTimeConstantZeroJumps)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    // A time constant of 0 makes the setTarget a step at 0.01 instead of an exponential approach.
    probe.gain->gain().setTargetAtTime(0.4f, 0.01, 0.0);
    expectCurve(context.render(960), [](double t) { return t < 0.01 ? 1.0 : 0.4f * 1.0; });
}

TEST(AudioParam, SetValueChangesTheValueNowAndValueReportsTheRenderedOne)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    EXPECT_FLOAT_EQ(gain.value(), 1.0f);
    gain.setValue(0.3f);
    expectCurve(context.render(256), [](double) { return 0.3f * 1.0; });
    EXPECT_FLOAT_EQ(gain.value(), 0.3f);
    // With automation scheduled, setting the value acts as setValueAtTime now.
    gain.setValueAtTime(0.6f, 0.5);
    gain.setValue(0.9f);
    expectCurve(context.render(256), [](double) { return 0.9f * 1.0; });
}

TEST(AudioParam, ANodeOutputAddsToTheParamValue)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    probe.gain->gain().setValue(0.5f);
    // Before 0.01 the param reads only its own 0.5. From 0.01 the node input adds 1 * 0.25, giving
    // 0.75.
    auto offset = onesSource(context, 1.0, 0.01);
    auto depth = context.createGain();
    depth->gain().setValue(0.25f);
    offset->connect(*depth);
    depth->connect(probe.gain->gain());
    expectCurve(context.render(960), [](double t) { return t < 0.01 ? 0.5 : 0.75; });
}

// A value that holds, before the first event or after the last, carries on from quantum to
// quantum until the events change: an event added while it holds takes effect at its time.
TEST(AudioParam, AHeldValueGivesWayToAnEventAddedWhileItHolds)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context);
    AudioParam& gain = probe.gain->gain();
    gain.setValueAtTime(0.5f, 0.05);
    gain.setValueAtTime(0.25f, 0.06);
    // These 512 frames end at about 0.0107 s, before any event, while the default 1 holds.
    std::vector<float> rendered = context.render(512); // 1 holds before the events
    gain.setValueAtTime(0.75f, 0.02);
    // After this render the total is 3584 frames, about 0.0747 s. That is past both events, so
    // 0.25 is now the held value.
    const std::vector<float> past = context.render(3072); // to 0.075 s: 0.25 holds after them
    rendered.insert(rendered.end(), past.begin(), past.end());
    // This event is added while the value after the last event holds, and it must still take
    // effect at 0.08.
    gain.setValueAtTime(0.125f, 0.08);
    const std::vector<float> last = context.render(1536);
    rendered.insert(rendered.end(), last.begin(), last.end());
    expectCurve(rendered, [](double t) {
        return t < 0.02 ? 1.0 : t < 0.05 ? 0.75 : t < 0.06 ? 0.5 : t < 0.08 ? 0.25 : 0.125;
    });
}

// The timeline drops events as rendering passes them, so a param automated for a long time
// never runs out of room.
TEST(AudioParam, LongAutomationKeepsWorkingAsEventsPass)
{
    OfflineAudioContext context(rate);
    GainProbe probe(context, 20.0);
    AudioParam& gain = probe.gain->gain();
    std::vector<float> rendered;
    // 400 rounds of 1280 frames, about 10.7 s in all, each adding two events. Only the last
    // round's output is kept.
    for (int i = 0; i < 400; ++i) {
        const double t = context.currentTime();
        gain.setValueAtTime(0.1f, t + 0.001).linearRampToValueAtTime(0.9f, t + 0.02);
        rendered = context.render(1280);
    }
    // The last frame is about 0.0266 s after the round began, past the ramp's end at 0.02, so it
    // holds 0.9.
    EXPECT_NEAR(rendered.back(), 0.9f, 1e-6);
    // Frame 640 is 0.01333 s into the round, inside the ramp that runs from 0.1 at 0.001 to 0.9 at
    // 0.02. That gives 0.1 + 0.8 * 0.01233 / 0.019, about 0.619.
    EXPECT_NEAR(rendered[1280 / 2], 0.1 + 0.8 * (timeOf(640) - 0.001) / 0.019, 0.02);
}

} // namespace
