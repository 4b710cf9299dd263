// The peak limiter at the end of the master bus: quiet signals pass bit for bit (delayed by
// its look-ahead), loud peaks leave at the threshold at most, and the gain comes back after.

#include "../graph/bus_signal.h"

#include "audio/graph/offline_audio_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

struct LimitedSine {
    std::vector<float> dry;     // the sine as it enters the limiter
    std::vector<float> limited; // what leaves it
    long delay = 0;             // the limiter's look-ahead in frames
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
    EXPECT_LT(sine.delay, 48 * 3); // under 3 ms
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
    EXPECT_GT(top, PeakLimiterNode::threshold - 0.01); // brought down to it, not below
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

// The limiter as first written, every frame through the min-queue, the recovery, the window
// of held gains and the delay line. The node skips that work while its gain rests at 1, and
// must still give the same samples to the bit.
struct FrameByFrameLimiter {
    const int window = static_cast<int>(std::lround(PeakLimiterNode::lookAhead * BusSignal::rate));
    const double recoveryRate = 1.0 - std::exp(-1.0 / (PeakLimiterNode::recovery * BusSignal::rate));
    std::deque<float> delay = std::deque<float>(window - 1);
    std::deque<std::pair<long, double>> minimum; // (frame, needed gain), gains rising
    long frame = 0;
    double held = 1.0;
    std::deque<double> recent = std::deque<double>(window, 1.0);
    double recentSum = window;
    int recentBelowOne = 0;
    int silentFrames = 0;
    bool quiet = true;

    void process(const float* input, bool sounding, float* out)
    {
        constexpr int frames = RenderQuantum::frames;
        silentFrames = sounding ? 0 : std::min(silentFrames + frames, 1024);
        if (!sounding && quiet) {
            std::fill(out, out + frames, 0.0f);
            return;
        }
        for (int i = 0; i < frames; ++i) {
            const float in = sounding ? input[i] : 0.0f;
            const double level = std::abs(static_cast<double>(in));
            const double needed = level > PeakLimiterNode::threshold ? PeakLimiterNode::threshold / level : 1.0;
            while (!minimum.empty() && minimum.back().second >= needed)
                minimum.pop_back();
            minimum.emplace_back(frame, needed);
            if (minimum.front().first <= frame - window)
                minimum.pop_front();
            ++frame;
            held = std::min(minimum.front().second, held + (1.0 - held) * recoveryRate);
            if (1.0 - held < 1e-5)
                held = 1.0;
            const double leaving = recent.front();
            recent.pop_front();
            recent.push_back(held);
            recentBelowOne += (held < 1.0) - (leaving < 1.0);
            recentSum += held - leaving;
            if (recentBelowOne == 0)
                recentSum = window;
            delay.push_back(in);
            const float delayed = delay.front();
            delay.pop_front();
            out[i] = recentBelowOne == 0 ? delayed : static_cast<float>(delayed * (recentSum / window));
        }
        quiet = silentFrames >= window && recentBelowOne == 0;
    }
};

// Quiet passages, peaks up to three times full scale, samples at the threshold, a gap: the
// node's output matches the frame-by-frame limiter at every frame.
TEST(PeakLimiter, RestingPassagesSoundAsEveryFrameComputed)
{
    const BusSignal signal;
    OfflineAudioContext context(BusSignal::rate);
    auto limiter = context.createPeakLimiter();
    signal.playInto(context, *limiter);
    const std::vector<float> out = context.render(BusSignal::length);

    FrameByFrameLimiter reference;
    std::vector<float> expected(BusSignal::length);
    for (std::size_t q = 0; q * BusSignal::quantum < BusSignal::length; ++q)
        reference.process(&signal.samples[q * BusSignal::quantum], BusSignal::sounding(q),
                          &expected[q * BusSignal::quantum]);
    for (std::size_t i = 0; i < BusSignal::length; ++i)
        ASSERT_EQ(out[i], expected[i]) << "frame " << i;
    const auto limited = std::count_if(out.begin(), out.end(),
                                       [&](float x) { return std::abs(x) >= PeakLimiterNode::threshold - 1e-6; });
    EXPECT_GT(limited, 2); // the peaks were brought to the threshold
}

} // namespace
