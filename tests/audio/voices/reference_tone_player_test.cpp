#include "audio/voices/reference_tone_player.h"

#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <span>

namespace {

// The screen plucks the drone every 100 ms; offline tests do the same between renders.
std::vector<float> play(OfflineAudioContext& ctx, ReferenceTonePlayer& player, double seconds)
{
    std::vector<float> samples(frameAt(seconds));
    const std::size_t block = frameAt(0.1);
    for (std::size_t done = 0; done < samples.size(); done += block) {
        player.pluckDue();
        ctx.render(std::span(samples).subspan(done, std::min(block, samples.size() - done)));
    }
    return samples;
}

// The frequency near `guess` where the samples are loudest, to a tenth of a hertz.
double loudestNear(const std::vector<float>& samples, double guess, double start, double length)
{
    double best = guess;
    for (double hz = guess - 5; hz <= guess + 5; hz += 0.1)
        if (toneLevel(samples, hz, start, length) > toneLevel(samples, best, start, length))
            best = hz;
    return best;
}

TEST(ReferenceTonePlayer, ToneAtA4Measures440HzWithItsOctaveAndTwelfthSofter)
{
    OfflineAudioContext ctx(voiceRate);
    ReferenceTonePlayer player(ctx, ctx.destination());
    player.tone(440);
    const auto samples = ctx.render(frameAt(1.0));

    EXPECT_NEAR(loudestNear(samples, 440, 0.2, 0.8), 440, 0.15);
    const double fundamental = toneLevel(samples, 440, 0.2, 0.8);
    EXPECT_NEAR(fundamental, 0.25, 0.005);
    EXPECT_NEAR(toneLevel(samples, 880, 0.2, 0.8) / fundamental, 0.35, 0.01);
    EXPECT_NEAR(toneLevel(samples, 1320, 0.2, 0.8) / fundamental, 0.15, 0.01);
    // It rises over 50 ms from silence, without a click.
    EXPECT_LT(peakAmplitude(samples, 0, frameAt(0.01)), 0.01);
    EXPECT_GT(peakAmplitude(samples, frameAt(0.05), frameAt(0.06)), 0.25);
}

TEST(ReferenceTonePlayer, StoppedToneFadesWithinAFifthOfASecondAndANewSoundReplacesIt)
{
    OfflineAudioContext ctx(voiceRate);
    ReferenceTonePlayer player(ctx, ctx.destination());
    player.tone(440);
    ctx.render(frameAt(0.5));
    player.stop();
    const auto stopped = ctx.render(frameAt(0.5));
    EXPECT_LT(peakAmplitude(stopped, frameAt(0.15), frameAt(0.2)), 0.005);
    EXPECT_EQ(peakAmplitude(stopped, frameAt(0.25), frameAt(0.5)), 0.0);

    player.tone(440);
    ctx.render(frameAt(0.5));
    player.tone(330); // the new tone stops the one before
    const auto replaced = ctx.render(frameAt(0.5));
    EXPECT_LT(toneLevel(replaced, 440, 0.25, 0.25), 0.001);
    EXPECT_NEAR(toneLevel(replaced, 330, 0.25, 0.25), 0.25, 0.01);
}

TEST(ReferenceTonePlayer, DronePlucksANoteBelowSaSaTwiceAndLowSaThenRestsAndStopsPluckingWhenStopped)
{
    OfflineAudioContext ctx(voiceRate);
    ReferenceTonePlayer player(ctx, ctx.destination());
    player.drone(261.63, -5);
    EXPECT_TRUE(player.droning());
    auto samples = play(ctx, player, 1.3);
    // At 1.2 s the pluck due at 1.65 s was scheduled; stopping now lets it sound.
    player.stop();
    EXPECT_FALSE(player.droning());
    const auto after = play(ctx, player, 5.0);
    samples.insert(samples.end(), after.begin(), after.end());

    struct Pluck {
        double time;
        double hz;
        bool sounds;
    };
    // Pa below Sa (196.00 Hz), Sa, Sa, low Sa: 0.8 s apart, then 1.6 s to the next cycle.
    const Pluck plucks[] = {
        {0.05, 196.00, true},
        {0.85, 261.63, true},
        {1.65, 261.63, true},
        {2.45, 130.815, false},
    };
    for (const Pluck& pluck : plucks) {
        SCOPED_TRACE(pluck.time);
        // Nothing sounds before the first pluck.
        const double before = pluck.time > 0.1 ? toneLevel(samples, pluck.hz, pluck.time - 0.065, 0.06) : 0.0;
        const double rise = toneLevel(samples, pluck.hz, pluck.time + 0.03, 0.06) - before;
        if (pluck.sounds)
            EXPECT_GT(rise, 0.02);
        else
            EXPECT_LT(rise, 0.005);
    }
    EXPECT_LT(peakAmplitude(samples, 0, frameAt(0.045)), 1e-6);
    // The last pluck rings out over its own 6.4 s envelope.
    EXPECT_GT(rms(samples, 4.0, 4.5), 0.001);
}

} // namespace
