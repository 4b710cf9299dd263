/*
 * Drives StrikeDetector with hand-made ticks, each a loudness and a spectrum of −120 dB with at
 * most one −20 dB bin, and checks which ticks report a stroke and at what frequency. Each test
 * starts with quiet ticks to set a baseline and then plays a short stroke. Together the tests fix
 * the onset threshold, the attack tick that is skipped, the 0.3 s wait before a report, the median
 * of the collected peaks, the refractory quarter second, and the silence when no peak was
 * collected.
 */
#include "tuner/strike_detector.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr double rate = 48000;
// 48000 / 8192 ≈ 5.86 Hz per bin, so a reported bin 34 stands for about 199.2 Hz.
constexpr double binWidth = rate / 8192;

struct StrikeTick {
    double now;
    double level;
    double peakBin; // where the spectrum peaks; 0 for a spectrum below -80 dB
};

// The strokes reported, with the time of the tick that reported each.
std::vector<std::pair<double, double>> strokes(const std::vector<StrikeTick>& ticks)
{
    StrikeDetector detector;
    std::vector<std::pair<double, double>> reported;
    // 4096 entries is half the 8192 passed as the transform size below.
    std::vector<float> spectrum(4096);
    for (const StrikeTick& tick : ticks) {
        // The spectrum is refilled on every tick so that one tick's peak bin never carries into
        // the next.
        std::fill(spectrum.begin(), spectrum.end(), -120.0f);
        if (tick.peakBin > 0)
            spectrum[static_cast<int>(tick.peakBin)] = -20;
        if (const std::optional<double> hz = detector.tick(tick.level, tick.now, spectrum, rate, 8192))
            reported.emplace_back(tick.now, *hz);
    }
    return reported;
}

// Quiet ticks every 40 ms up to `until`, then the given ticks.
std::vector<StrikeTick> afterQuiet(double until, std::vector<StrikeTick> ticks, double level = 0.01)
{
    std::vector<StrikeTick> all;
    // The quiet ticks start at 0.04 s, not 0, and their level is the baseline that the first loud
    // tick must leap above.
    for (int k = 1; k * 0.04 < until; ++k)
        all.push_back({k * 0.04, level, 0});
    all.insert(all.end(), ticks.begin(), ticks.end());
    return all;
}

TEST(StrikeDetector, ReportsTheMedianPeakOnceAfterThreeTenthsOfASecond)
{
    // The onset is at 1.00 and the tick at 1.04 belongs to the attack, so only bins 34, 35, 33, 36
    // and 32 are collected; the 1.30 tick, 0.3 s after the onset, reports their median, 34, and
    // the later ticks report nothing more.
    const auto reported = strokes(afterQuiet(1, {
                                                    {1.00, 0.5, 30}, // onset
                                                    {1.04, 0.4, 90}, // still the attack: not collected
                                                    {1.08, 0.3, 34},
                                                    {1.12, 0.25, 35},
                                                    {1.16, 0.2, 33},
                                                    {1.20, 0.17, 36},
                                                    {1.28, 0.12, 32}, // the last before 0.3 s
                                                    {1.30, 0.1, 50},  // reports, collects nothing
                                                    {1.34, 0.08, 50},
                                                    {1.70, 0.05, 50},
                                                }));
    // Of 32..36 the middle is 34.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_DOUBLE_EQ(reported[0].first, 1.30);
    EXPECT_DOUBLE_EQ(reported[0].second, 34 * binWidth);
}

// The 1.20 leap comes 0.2 s after the onset and is ignored; the 1.27 leap is past the quarter
// second and restarts the stroke, so the bin-20 peaks before it are dropped and 1.58 reports bin
// 40.
TEST(StrikeDetector, ASecondOnsetWithinAQuarterSecondIsIgnoredAndLaterRestarts)
{
    // A stroke at 1 s, one at 1.2 s (ignored), one at 1.27 s: only the last is reported.
    const auto reported = strokes(afterQuiet(1, {
                                                    {1.00, 0.5, 0},
                                                    {1.08, 0.02, 20},
                                                    {1.12, 0.02, 20},
                                                    {1.16, 0.02, 20},
                                                    {1.20, 0.5, 20},
                                                    {1.24, 0.02, 20},
                                                    {1.27, 0.5, 0},
                                                    {1.35, 0.3, 40},
                                                    {1.45, 0.2, 40},
                                                    {1.55, 0.1, 40},
                                                    {1.58, 0.1, 0},
                                                    {2.00, 0.05, 0},
                                                }));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_DOUBLE_EQ(reported[0].first, 1.58);
    EXPECT_DOUBLE_EQ(reported[0].second, 40 * binWidth);
}

TEST(StrikeDetector, OnsetNeedsALoudEnoughLeap)
{
    struct Case {
        double before, after;
        bool stroke;
    };
    // The thresholds in the notes are 0.06 absolute and 1.8 times the quiet level: 0.03 × 1.8 =
    // 0.054 and 0.05 × 1.8 = 0.09.
    const Case cases[] = {
        {0.03, 0.07, true},  // 0.07 > 0.06 and > 0.054
        {0.05, 0.08, false}, // 0.08 < 0.09
        {0.02, 0.06, false}, // not above 0.06
        {0.0, 0.3, true},
    };
    for (const Case& c : cases) {
        // Each case has a leap at 1.0, a peak at 1.1 and a tick at 1.3 that is late enough to
        // report.
        const auto reported =
            strokes(afterQuiet(1, {{1.0, c.after, 0}, {1.1, c.after, 40}, {1.3, c.after, 0}}, c.before));
        EXPECT_EQ(reported.size(), c.stroke ? 1u : 0u) << c.before << " to " << c.after;
    }
}

// The ratios between ticks run 1.75, 1.71, 1.67, 1.6 and 1.375, yet exactly one stroke is
// expected, so the swell must not count as a series of onsets.
TEST(StrikeDetector, StrokeThatSwellsOverSeveralTicksIsHeardOnce)
{
    // No tick is 1.8 times the one before, but the stroke is far above the quiet before it.
    const auto reported = strokes(afterQuiet(1,
                                             {
                                                 {1.00, 0.035, 0},
                                                 {1.04, 0.06, 0},
                                                 {1.08, 0.1, 0},
                                                 {1.12, 0.16, 0},
                                                 {1.16, 0.22, 40},
                                                 {1.20, 0.2, 40},
                                                 {1.40, 0.1, 0},
                                                 {1.80, 0.05, 0},
                                             },
                                             0.02));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_DOUBLE_EQ(reported[0].second, 40 * binWidth);
}

TEST(StrikeDetector, StrokeWithoutAPeakIsNotReported)
{
    // A clear onset is heard here, but no tick has a peak bin, so there is no frequency to report.
    EXPECT_TRUE(strokes(afterQuiet(1, {{1.0, 0.5, 0}, {1.1, 0.3, 0}, {1.2, 0.2, 0}, {1.4, 0.1, 0}})).empty());
}

} // namespace
