/*
 * Checks the primitives the voices are built from, one render at a time through renderVoice: the
 * shared noise buffer, the envelope a tone rises and falls by, the lower limit of a tone's sweep,
 * and the partial stack's bend and per-partial ring times. Each test reads its numbers back from
 * the samples with the probe measurements.
 */
#include "audio/voices/primitives.h"

#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(NoiseBuffer, IsOneSecondFromTheFixedGeneratorAndMadeOncePerSampleRate)
{
    OfflineAudioContext ctx(48000);
    const auto noise = noiseBuffer(ctx);
    // One second of noise at the context's rate, 48000 frames here.
    ASSERT_EQ(noise->length(), 48000u);
    const auto samples = noise->getChannelData();
    EXPECT_NEAR(samples[0], 0.31031, 1e-5);
    EXPECT_NEAR(samples[1], -0.39037, 1e-5);
    EXPECT_NEAR(samples[2], 0.34992, 1e-5);
    EXPECT_NEAR(samples[3], -0.78646, 1e-5);
    const auto [low, high] = std::ranges::minmax(samples);
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f + 1e-6f);

    // A second context at the same rate gets the very same buffer pointer back.
    OfflineAudioContext another(48000);
    EXPECT_EQ(noiseBuffer(another), noise);

    // At 44100 a new buffer is made, 44100 frames long, starting with the same first sample
    // because the generator is fixed, and then reused for that rate.
    OfflineAudioContext other(44100);
    const auto replaced = noiseBuffer(other);
    EXPECT_NE(replaced, noise);
    EXPECT_EQ(replaced->length(), 44100u);
    EXPECT_EQ(replaced->getChannelData()[0], samples[0]);
    EXPECT_EQ(noiseBuffer(other), replaced);
}

TEST(Envelope, RisesToThePeakAndDiesAwayByTheDuration)
{
    const auto samples =
        renderVoice(0.5, [](AudioContext& ctx, AudioNode& out) { playTone(ctx, out, 0.1, 1000, 1000, 0.5, 0.2); });
    EXPECT_EQ(peakAmplitude(samples, 0, frameAt(0.1)), 0.0);
    EXPECT_NEAR(peakAmplitude(samples, frameAt(0.1), frameAt(0.11)), 0.5, 0.01);
    // Halfway down the exponential fall: the geometric mean of the peak and the floor.
    EXPECT_NEAR(toneLevel(samples, 1000, 0.196, 0.01), std::sqrt(0.5 * 0.0001), 0.002);
    EXPECT_LT(peakAmplitude(samples, frameAt(0.3), frameAt(0.35)), 0.0002);
    // The oscillator has stopped 0.05 s after the envelope.
    EXPECT_EQ(peakAmplitude(samples, frameAt(0.352), samples.size()), 0.0);
}

TEST(Envelope, ATinyPeakIsRaisedToTheFloor)
{
    const auto samples =
        renderVoice(0.2, [](AudioContext& ctx, AudioNode& out) { playTone(ctx, out, 0.0, 1000, 1000, 0.0, 0.1); });
    // A peak of zero still comes out at about 0.001.
    EXPECT_NEAR(peakAmplitude(samples, 0, samples.size()), 0.001, 0.0001);
}

TEST(ToneBlip, SweepsNoLowerThan20Hz)
{
    const auto samples = renderVoice(1.0, [](AudioContext& ctx, AudioNode& out) {
        playTone(ctx, out, 0.0, 200, 5, 0.5, 1.0, OscillatorType::sine, 0.08);
    });
    // The sweep aims at 5 Hz but holds at 20 Hz, measured from 0.1 to 0.6 s.
    EXPECT_NEAR(measuredFrequency(samples, frameAt(0.1), frameAt(0.6), voiceRate), 20.0, 0.5);
}

TEST(PartialStack, ABendStartsLowOvershootsAndSettles)
{
    const std::array<SinePartial, 1> partial{{{2, 1, 1.0}}};
    const auto samples = renderVoice(
        0.6, [&](AudioContext& ctx, AudioNode& out) { playPartials(ctx, out, 0.0, 500, partial, 0.5, 0.3); });
    // 1000 Hz: 925 at the stroke, 1300 at 0.12 s, back to 1000 from 0.35 s.
    EXPECT_NEAR(measuredFrequency(samples, 0, frameAt(0.004), voiceRate), 925 * 1.006, 10);
    EXPECT_NEAR(measuredFrequency(samples, frameAt(0.117), frameAt(0.123), voiceRate), 1300, 10);
    // Partial 2 on 500 Hz is 1000 Hz, and the bend settles back there by 0.35 s.
    EXPECT_NEAR(measuredFrequency(samples, frameAt(0.36), frameAt(0.5), voiceRate), 1000, 2);
}

TEST(PartialStack, EachPartialRingsForItsOwnDuration)
{
    const std::array<SinePartial, 2> partials{{{1, 1, 0.5}, {3, 0.5, 0.05}}};
    const auto samples =
        renderVoice(0.6, [&](AudioContext& ctx, AudioNode& out) { playPartials(ctx, out, 0.0, 400, partials, 0.8); });
    // The third partial, 1200 Hz, sounds in the first milliseconds but is gone by 0.1 s after its
    // 0.05 s ring, while the 400 Hz fundamental with its 0.5 s ring still sounds.
    EXPECT_GT(toneLevel(samples, 1200, 0.001, 0.004), 0.1);
    EXPECT_LT(toneLevel(samples, 1200, 0.1, 0.05), 1e-4);
    EXPECT_GT(toneLevel(samples, 400, 0.1, 0.05), 0.05);
}
