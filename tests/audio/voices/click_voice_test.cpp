/*
 * Renders each click sound and the count-in voice offline for half a second, or 0.2 s for the
 * count-in, and measures pitch, peak, decay and node counts against the values each sound is set
 * up with. The helpers wrap renderVoice with a click at time 0 and compare peaks within a
 * tolerance. Silent cases are checked without rendering, through the context's live node count.
 */
#include "audio/voices/click_voice.h"
#include "audio/voices/count_in_voice.h"

#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loudest sample of a short blip: the envelope's peak falls between samples of the wave
// and the fall begins at once, so it lies a little below the peak set.
void expectPeak(const std::vector<float>& samples, double peak)
{
    // Allows 1% above the set peak and 15% below it.
    const double measured = peakAmplitude(samples, 0, samples.size());
    EXPECT_LE(measured, peak * 1.01);
    EXPECT_GE(measured, peak * 0.85);
}

std::vector<float> renderClick(std::string_view sound, int accent, double level = 1.0)
{
    return renderVoice(0.5, [&](AudioContext& ctx, AudioNode& out) { playClick(ctx, out, sound, 0.0, accent, level); });
}

// Correlation of two renders: 1 when one is the other scaled.
double correlation(const std::vector<float>& a, const std::vector<float>& b)
{
    // The normalised inner product of the two renders: 1 when b = c·a for any positive c, whatever
    // the gain.
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

} // namespace

TEST(ClickVoice, TableListsTheTenSoundsInOrder)
{
    std::string ids;
    for (const ClickSound& sound : clickSounds)
        ids += std::string(sound.id) + " ";
    // The loop adds a space after every id, including the last.
    EXPECT_EQ(ids, "wood click beep clave rim cowbell tick bell shaker soft ");
    EXPECT_EQ(clickSounds[4].name, "Rim and kick");
    EXPECT_EQ(clickSounds[4].hint, "kick on the one, rim on the beats");
}

TEST(ClickVoice, EverySoundSoundsAtEveryAccentAndEndsByItself)
{
    for (const ClickSound& sound : clickSounds) {
        // Starting at infinity lets accent 3 pass, and each lower accent must then peak below the
        // one before.
        double louder = INFINITY;
        for (int accent = 3; accent >= 1; --accent) {
            SCOPED_TRACE(std::string(sound.id) + " accent " + std::to_string(accent));
            const auto samples = renderClick(sound.id, accent);
            const double peak = peakAmplitude(samples, 0, samples.size());
            EXPECT_GT(peak, 0.05);
            EXPECT_LT(peak, louder);
            louder = peak;
            // Nothing rings past the longest envelope (0.35 s) and its 0.05 s tail.
            EXPECT_LT(lastAbove(samples, 1e-6), 0.41);
        }
    }
}

TEST(ClickVoice, SilentAccentLevelOrUnknownSoundCreatesNoNode)
{
    struct Case {
        const char* sound;
        int accent;
        double level;
    };
    // Accent 0, zero, negative and NaN levels, and unknown or empty ids must all create no node.
    for (const Case& c : {Case{"wood", 0, 1.0}, Case{"wood", 3, 0.0}, Case{"beep", 2, -0.5}, Case{"rim", 3, NAN},
                          Case{"gong", 3, 1.0}, Case{"", 2, 1.0}}) {
        SCOPED_TRACE(std::string(c.sound) + " " + std::to_string(c.accent));
        OfflineAudioContext ctx(voiceRate);
        playClick(ctx, ctx.destination(), c.sound, 0.0, c.accent, c.level);
        EXPECT_EQ(ctx.liveNodeCount(), 0u);
    }
}

TEST(ClickVoice, BeepIsAnOctaveUpOnTheAccentAndShorterWhenSoft)
{
    struct Case {
        int accent;
        double hz;
        double peak;
        double duration;
    };
    // The accent doubles 880 Hz to 1760; accents 2 and 1 scale the 0.6 peak by 0.72 and 0.45, and
    // the soft beep lasts half as long.
    for (const Case& c : {Case{3, 1760, 0.6, 0.06}, Case{2, 880, 0.6 * 0.72, 0.06}, Case{1, 660, 0.6 * 0.45, 0.03}}) {
        SCOPED_TRACE(c.accent);
        const auto samples = renderClick("beep", c.accent);
        EXPECT_NEAR(measuredFrequency(samples, 0, frameAt(c.duration), voiceRate), c.hz, 2);
        expectPeak(samples, c.peak);
        // The envelope reaches its floor (0.0001 of full scale) at the duration.
        EXPECT_NEAR(lastAbove(samples, 1.2e-4), c.duration, 0.004);
    }
}

TEST(ClickVoice, RimKickFallsFrom150To45HzAndRings)
{
    const auto kick = renderClick("rim", 3);
    // Over its first 20 ms the exponential glide from 150 Hz averages 130 Hz.
    EXPECT_NEAR(measuredFrequency(kick, 0, frameAt(0.02), voiceRate), 130, 6);
    EXPECT_NEAR(measuredFrequency(kick, frameAt(0.08), frameAt(0.3), voiceRate), 45, 1);
    expectPeak(kick, 0.95);
    // Still sounding between 0.2 and 0.25 s shows the kick rings rather than stopping short.
    EXPECT_GT(peakAmplitude(kick, frameAt(0.2), frameAt(0.25)), 5e-4);
    EXPECT_NEAR(lastAbove(kick, 1.2e-4), 0.3, 0.015);

    // Normal beats are the square rim shot at 900 Hz falling to 700; soft ones a high tick.
    const auto rim = renderClick("rim", 2);
    // In the first 10 ms, 900 Hz must be ten times stronger than 150 Hz, so accent 2 plays the rim
    // shot and not the kick.
    EXPECT_GT(toneLevel(rim, 900, 0.0, 0.01), toneLevel(rim, 150, 0.0, 0.01) * 10);
    const auto tick = renderClick("rim", 1);
    EXPECT_LT(toneLevel(tick, 900, 0.0, 0.02), 0.01);
    EXPECT_LT(lastAbove(tick, 2e-4), 0.05);
}

TEST(ClickVoice, CowbellAndTickDifferOnlyInGainBetweenNormalAndSoft)
{
    for (const char* sound : {"cowbell", "tick"}) {
        SCOPED_TRACE(sound);
        const auto normal = renderClick(sound, 2);
        const auto soft = renderClick(sound, 1);
        EXPECT_GT(correlation(normal, soft), 0.99);
        // 0.45 / 0.72 = 0.625, the same accent gains as the beep's.
        EXPECT_NEAR(peakAmplitude(soft, 0, soft.size()) / peakAmplitude(normal, 0, normal.size()), 0.45 / 0.72, 0.03);
    }
}

TEST(ClickVoice, ClaveAndBellKeepTheirPitchButAreShorterWhenSoft)
{
    struct Case {
        const char* sound;
        double hz;
    };
    for (const Case& c : {Case{"clave", 2450}, Case{"bell", 880}}) {
        SCOPED_TRACE(c.sound);
        const auto normal = renderClick(c.sound, 2);
        const auto soft = renderClick(c.sound, 1);
        const double normalHz = measuredFrequency(normal, 0, frameAt(0.025), voiceRate);
        EXPECT_NEAR(normalHz, c.hz, c.hz * 0.02);
        // The soft note must stay within 1.5% of the normal note's measured pitch.
        EXPECT_NEAR(measuredFrequency(soft, 0, frameAt(0.025), voiceRate), normalHz, normalHz * 0.015);
        // The soft note falls below 1e-3 more than 10 ms sooner.
        EXPECT_LT(lastAbove(soft, 1e-3), lastAbove(normal, 1e-3) - 0.01);
    }
}

TEST(CountInVoice, HighOnTheOneAndNeverSilent)
{
    struct Case {
        int accent;
        double level;
        double hz;
        double peak;
    };
    for (const Case& c :
         {Case{3, 1.0, 1568, 0.55}, Case{2, 1.0, 1175, 0.55}, Case{0, 0.5, 1175, 0.275}, Case{3, 0.0, 1568, 0.001}}) {
        SCOPED_TRACE(c.accent);
        const auto samples =
            renderVoice(0.2, [&](AudioContext& ctx, AudioNode& out) { playCountIn(ctx, out, 0.0, c.accent, c.level); });
        EXPECT_NEAR(measuredFrequency(samples, 0, frameAt(0.07), voiceRate), c.hz, 2);
        expectPeak(samples, c.peak);
    }
}
