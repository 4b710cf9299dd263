#include "audio/voices/drone.h"

#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace {

// The engine's tick plucks the tanpura; offline tests pluck as a tick every 100 ms would.
class DroneTest : public ::testing::Test {
protected:
    // Renders `seconds` more, plucking every 100 ms.
    static std::vector<float> play(OfflineAudioContext& ctx, Drone& drone, double seconds)
    {
        std::vector<float> samples(frameAt(seconds));
        const std::size_t block = frameAt(0.1);
        for (std::size_t done = 0; done < samples.size(); done += block) {
            drone.pluckDue();
            ctx.render(std::span(samples).subspan(done, std::min(block, samples.size() - done)));
        }
        return samples;
    }
};

} // namespace

TEST(DroneNotes, RatiosAndLabels)
{
    EXPECT_DOUBLE_EQ(droneRatio("pa"), 0.75);
    EXPECT_DOUBLE_EQ(droneRatio("ma"), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(droneRatio("ni"), 15.0 / 16.0);
    EXPECT_DOUBLE_EQ(droneRatio("dha"), 0.75);
    EXPECT_EQ(droneNoteLabels[2].label, "Ni");
}

TEST_F(DroneTest, TanpuraPlucksItsFourStringsInAnEndlessCycle)
{
    OfflineAudioContext ctx(voiceRate);
    Drone drone(ctx, ctx.destination());
    drone.start("tanpura", 261.63, "pa", 0.35);
    EXPECT_EQ(drone.running(), "tanpura");
    const auto samples = play(ctx, drone, 4.0);

    EXPECT_LT(peakAmplitude(samples, 0, frameAt(0.0995)), 1e-6);
    EXPECT_GT(peakAmplitude(samples, frameAt(0.1), frameAt(0.11)), 1e-3);

    struct Pluck {
        double time;
        double hz;
    };
    const std::vector<Pluck> plucks{{0.1, 196.22}, {0.95, 261.63}, {1.8, 261.63}, {2.65, 130.815}, {3.7, 196.22}};
    for (const Pluck& pluck : plucks) {
        SCOPED_TRACE(pluck.time);
        // How much louder each string's pitch is just after the pluck than just before.
        const auto rise = [&](double hz) {
            return toneLevel(samples, hz, pluck.time + 0.005, 0.06) - toneLevel(samples, hz, pluck.time - 0.065, 0.06);
        };
        EXPECT_GT(rise(pluck.hz), 0.01);
        // The other strings, unless they are overtones of this one, are not plucked now.
        for (const double other : {130.815, 196.22, 261.63}) {
            const double multiple = other / pluck.hz;
            if (std::abs(multiple - std::round(multiple)) > 0.01) {
                EXPECT_LT(rise(other), 0.2 * rise(pluck.hz)) << other;
            }
        }
    }
}

TEST_F(DroneTest, TanpuraSkipsPlucksThatFellDueWhileTheTimerWasHeldUp)
{
    OfflineAudioContext ctx(voiceRate);
    Drone drone(ctx, ctx.destination());
    drone.start("tanpura", 261.63, "pa", 0.35);
    ctx.render(frameAt(8.0)); // no pluck timer for eight seconds
    const std::size_t before = ctx.liveNodeCount();
    drone.pluckDue();
    // At most one pluck (two oscillators, a filter and a gain) falls due within 0.5 s.
    EXPECT_LE(ctx.liveNodeCount() - before, 4u);
    EXPECT_LT(peakAmplitude(play(ctx, drone, 2.0), 0, frameAt(2.0)), 0.7);
}

TEST_F(DroneTest, ShrutiBoxFiltersAtNineTimesSaUpTo3200Hz)
{
    struct Case {
        double sa;
        double cutoff;
    };
    for (const Case& c : {Case{261.63, 2354.67}, Case{400, 3200}}) {
        SCOPED_TRACE(c.sa);
        OfflineAudioContext ctx(voiceRate);
        Drone drone(ctx, ctx.destination());
        drone.start("shruti", c.sa, "pa", 0.35);
        const auto samples = ctx.render(frameAt(2.8));

        // The Sa reed's square wave (+3 cents) has odd harmonics of 1/n; no other reed
        // sounds near them. Their levels against the 5th trace the filter's response.
        const double f = c.sa * std::exp2(3.0 / 1200);
        const auto response = [&](double hz) {
            const BiquadCoefficients k = biquadCoefficients(BiquadFilterType::lowpass, c.cutoff, 1.0, voiceRate);
            const auto z = std::polar(1.0, -2 * std::numbers::pi * hz / voiceRate);
            return std::abs((k.b0 + k.b1 * z + k.b2 * z * z) / (1.0 + k.a1 * z + k.a2 * z * z));
        };
        const double fifth = 5 * toneLevel(samples, 5 * f, 0.7, 2.0);
        for (const int n : {7, 11, 13}) {
            SCOPED_TRACE(n);
            const double measured = n * toneLevel(samples, n * f, 0.7, 2.0) / fifth;
            EXPECT_NEAR(measured, response(n * f) / response(5 * f), 0.05 * measured);
        }
    }
}

TEST_F(DroneTest, SlowStopFallsToOnePercentWithinPointSevenSeconds)
{
    OfflineAudioContext stopped(voiceRate);
    OfflineAudioContext playing(voiceRate);
    Drone drone(stopped, stopped.destination());
    Drone reference(playing, playing.destination());
    drone.start("shruti", 261.63, "ma", 0.35);
    reference.start("shruti", 261.63, "ma", 0.35);
    stopped.render(frameAt(1.0));
    playing.render(frameAt(1.0));

    drone.stop();
    EXPECT_EQ(drone.running(), "off");
    const auto after = stopped.render(frameAt(0.7));
    const auto before = playing.render(frameAt(0.7));
    const double left = rms(after, 0.68, 0.7) / rms(before, 0.68, 0.7);
    EXPECT_LT(left, 0.011);
    EXPECT_GT(left, 0.005); // a slow fade, not a cut
}

TEST_F(DroneTest, ShrutiBoxOscillatorsStopOnTheAudioClock900msAfterASlowStop)
{
    OfflineAudioContext ctx(voiceRate);
    Drone drone(ctx, ctx.destination());
    drone.start("shruti", 261.63, "pa", 0.35);
    ctx.render(frameAt(0.5));
    const std::size_t sounding = ctx.liveNodeCount();
    EXPECT_GT(sounding, 7u);

    drone.stop();
    ctx.render(frameAt(0.85));
    ctx.collect();
    EXPECT_EQ(ctx.liveNodeCount(), sounding);

    ctx.render(frameAt(0.1)); // 900 ms after the stop, on the audio clock
    ctx.collect();
    EXPECT_EQ(ctx.liveNodeCount(), 1u); // the drone's output alone
}

TEST_F(DroneTest, StartingOffStopsFastAndVolumeWaitsForTheNextStart)
{
    OfflineAudioContext ctx(voiceRate);
    Drone drone(ctx, ctx.destination());
    drone.start("shruti", 300, "ni", 0.35);
    const auto on = ctx.render(frameAt(1.0));

    drone.start("off", 300, "ni", 0.35);
    EXPECT_EQ(drone.running(), "off");
    drone.setVolume(0.9);
    const auto off = ctx.render(frameAt(0.2));
    EXPECT_LT(rms(off, 0.15, 0.2), 1e-3 * rms(on, 0.9, 1.0));
    EXPECT_LT(peakAmplitude(ctx.render(frameAt(0.2)), 0, frameAt(0.2)), 1e-5);

    // Started again it sounds as a drone started afresh. The clock runs in whole quanta, so it
    // starts where the clock stands, a little after the frames handed out so far.
    const std::size_t lead = frameAt(ctx.currentTime()) - 2 * frameAt(0.2) - frameAt(1.0);
    drone.start("shruti", 300, "ni", 0.2);
    auto again = ctx.render(frameAt(1.0) + lead);
    again.erase(again.begin(), again.begin() + static_cast<long>(lead));
    OfflineAudioContext freshCtx(voiceRate);
    Drone fresh(freshCtx, freshCtx.destination());
    fresh.start("shruti", 300, "ni", 0.2);
    EXPECT_LT(maxDifference(again, freshCtx.render(frameAt(1.0))), 1e-5);
}
