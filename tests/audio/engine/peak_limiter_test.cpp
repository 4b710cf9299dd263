// The peak limiter at the end of the master bus: quiet signals pass bit for bit (delayed by
// its look-ahead), loud peaks leave at the threshold at most, and the gain comes back after.

#include "audio/graph/offline_audio_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct LimitedSine {
    std::vector<float> dry;      // the sine as it enters the limiter
    std::vector<float> limited;  // what leaves it
    long delay = 0;              // the limiter's look-ahead in frames
};

// A 220 Hz sine whose amplitude steps from `quiet` to `loud` at 0.5 s and back at 1 s,
// rendered for 2.5 s, once straight and once through a limiter.
LimitedSine renderSine(double quiet, double loud)
{
    LimitedSine result;
    for (bool limit : {false, true}) {
        OfflineAudioContext ctx;
        auto oscillator = ctx.createOscillator();
        oscillator->frequency().setValue(220.0f);
        auto gain = ctx.createGain();
        gain->gain().setValueAtTime(static_cast<float>(quiet), 0.0);
        gain->gain().setValueAtTime(static_cast<float>(loud), 0.5);
        gain->gain().setValueAtTime(static_cast<float>(quiet), 1.0);
        oscillator->connect(*gain);
        auto limiter = ctx.createPeakLimiter();
        if (limit) {
            gain->connect(*limiter).connect(ctx.destination());
        } else {
            gain->connect(ctx.destination());
        }
        oscillator->start(0.0);
        (limit ? result.limited : result.dry) = ctx.render(120000);
        result.delay = std::lround(limiter->latency() * ctx.sampleRate());
    }
    return result;
}

TEST(PeakLimiter, LeavesSignalsBelowTheThresholdUntouched)
{
    const LimitedSine sine = renderSine(0.5, 0.9);
    EXPECT_GT(sine.delay, 0);
    EXPECT_LT(sine.delay, 48 * 3);  // under 3 ms
    for (std::size_t i = 0; i + sine.delay < sine.limited.size(); ++i)
        ASSERT_EQ(sine.limited[i + sine.delay], sine.dry[i]) << "frame " << i;
}

TEST(PeakLimiter, KeepsPeaksWithinFullScaleAndRecovers)
{
    const LimitedSine sine = renderSine(0.5, 3.0);
    double top = 0.0;
    for (float sample : sine.limited)
        top = std::max(top, static_cast<double>(std::abs(sample)));
    EXPECT_LE(top, PeakLimiterNode::threshold + 1e-6);
    EXPECT_GT(top, PeakLimiterNode::threshold - 0.01);  // brought down to it, not below
    // Not clipped: in the loud stretch the output is the sine scaled by a slowly moving gain
    // near threshold / 3, with no flat tops.
    for (long i = 48000 * 0.7; i < 48000 * 0.8; ++i) {
        if (std::abs(sine.dry[i]) > 1.0f) {
            ASSERT_NEAR(sine.limited[i + sine.delay] / sine.dry[i], PeakLimiterNode::threshold / 3.0, 0.04)
                << "frame " << i;
        }
    }
    // 0.8 s after the loud stretch the quiet sine passes untouched again.
    for (long i = 48000 * 1.8; i + sine.delay < 120000; ++i)
        ASSERT_EQ(sine.limited[i + sine.delay], sine.dry[i]) << "frame " << i;
}

}  // namespace
