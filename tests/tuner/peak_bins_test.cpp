#include "tuner/peak_bins.h"

#include "tuner/analyser_decibels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SpectralPeak, FrequencyOfTheLoudestPeakInTheRange)
{
    const Partial a4[] = {{440, 0.3}};
    EXPECT_NEAR(spectralPeak(analyserSpectrum(a4, 48000), 48000, 8192).value(), 440, 0.5);
    // A louder 60 Hz hum lies below the search and leaves the tone to be found.
    const Partial humAndTone[] = {{50, 0.5}, {331, 0.05}};
    EXPECT_NEAR(spectralPeak(analyserSpectrum(humAndTone, 44100), 44100, 8192).value(), 331, 0.5);
}

TEST(SpectralPeak, SearchBoundsAndTies)
{
    // At 48 kHz the search covers bins 13 to 205: a peak on bin 12 or 206 is outside.
    std::vector<float> spectrum(4096, -100.0f);
    spectrum[12] = -10;
    spectrum[206] = -10;
    EXPECT_FALSE(spectralPeak(spectrum, 48000, 8192));
    spectrum[13] = -20;
    EXPECT_DOUBLE_EQ(spectralPeak(spectrum, 48000, 8192).value(),
                     13 * 5.859375 + 0.5 * (-10.0 - -100.0) / (-10.0 - 2 * -20.0 + -100.0) * 5.859375);
    // Of two equally loud bins the lower one wins; equal neighbours leave it on the bin.
    std::vector<float> twin(4096, -100.0f);
    twin[50] = -30;
    twin[60] = -30;
    EXPECT_DOUBLE_EQ(spectralPeak(twin, 48000, 8192).value(), 50 * 5.859375);
}

TEST(SpectralPeak, NothingBelowMinus80DecibelsOrInAnEmptyRange)
{
    std::vector<float> quiet(4096, -90.0f);
    quiet[100] = -80.5f;
    EXPECT_FALSE(spectralPeak(quiet, 48000, 8192));
    quiet[100] = -80;
    EXPECT_TRUE(spectralPeak(quiet, 48000, 8192));
    EXPECT_FALSE(spectralPeak(quiet, 48000, 8192, 1200, 80));
    EXPECT_FALSE(spectralPeak(std::vector<float>(4096, -std::numeric_limits<float>::infinity()), 48000, 8192));
}

} // namespace
