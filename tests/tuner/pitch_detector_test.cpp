#include "tuner/pitch_detector.h"

#include "tuner/pitch.h"
#include "tuner/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int window = 4096;

TEST(PitchDetector, DifferencesMatchTheDirectSums)
{
    // The transform route must give exactly what the definition gives, over the window less
    // its mean.
    const std::vector<float> noise = noiseSamples(0.5, window);
    PitchDetector detector(window);
    detector.detect(noise, 48000);
    double mean = 0;
    for (float value : noise)
        mean += value / window;
    std::vector<double> x;
    for (float value : noise)
        x.push_back(value - mean);
    for (int tau : {0, 1, 17, 1000, 2048, 4000, 4094}) {
        double r = 0, m = 0;
        for (int j = 0; j + tau < window; ++j) {
            r += x[j] * x[j + tau];
            m += x[j] * x[j] + x[j + tau] * x[j + tau];
        }
        EXPECT_NEAR(detector.differences()[tau], 2 * r / m, 2e-4) << "lag " << tau;
    }
}

struct KnownPitch {
    std::string name;
    std::vector<Tone> partials; // the first one names the pitch, even when silent
};

TEST(PitchDetector, FindsThePitchOfTonesAcrossTheRange)
{
    const std::vector<KnownPitch> tones = {
        {"30 Hz sine", {{30, 0.5}}},
        {"A2 with harmonics", {{110, 0.4}, {220, 0.2}, {330, 0.1}, {440, 0.05}}},
        {"A4 sine", {{440, 0.5}}},
        {"missing fundamental", {{196, 0}, {392, 0.3}, {588, 0.3}, {784, 0.2}}},
        {"E2 with a second harmonic 16 dB up", {{82.41, 0.05}, {164.81, 0.32}}},
        {"A3 with every harmonic", {{220, 0.2}, {440, 0.2}, {660, 0.2}, {880, 0.2}, {1100, 0.2}}},
        {"2 kHz sine", {{2000, 0.5}}},
    };
    for (double rate : {44100.0, 48000.0}) {
        PitchDetector detector(window);
        for (const KnownPitch& tone : tones) {
            const PitchEstimate found = detector.detect(toneSamples(tone.partials, rate, window, 12345), rate);
            EXPECT_NEAR(centsBetween(found.hz, tone.partials.front().hz), 0, 1) << tone.name << " at " << rate;
            EXPECT_GT(found.clarity, 0.95) << tone.name << " at " << rate;
        }
    }
}

TEST(PitchDetector, AnInputOffZeroKeepsItsPitch)
{
    // C♯3 sitting above zero by more than its own amplitude, as a microphone with an offset
    // or the saxophone of a General MIDI soundfont may give it.
    const Tone cSharp3[] = {{138.59, 0.02}, {277.18, 0.01}, {415.77, 0.005}};
    std::vector<float> x = toneSamples(cSharp3, 48000, window);
    for (float& value : x)
        value += 0.025f;
    PitchDetector detector(window);
    const PitchEstimate found = detector.detect(x, 48000);
    EXPECT_NEAR(centsBetween(found.hz, 138.59), 0, 1);
    EXPECT_GT(found.clarity, 0.95);
}

TEST(PitchDetector, SilenceAndNoiseHaveNoClearPitch)
{
    PitchDetector detector(window);
    const PitchEstimate silent = detector.detect(std::vector<float>(window, 0.0f), 48000);
    EXPECT_EQ(silent.hz, 0);
    EXPECT_EQ(silent.clarity, 0);
    EXPECT_LT(detector.detect(noiseSamples(0.3, window), 48000).clarity, 0.88);
}

TEST(PitchDetector, ToneInNoiseKeepsItsPitch)
{
    // A harmonic A3 at 10 dB signal-to-noise ratio: an RMS of 0.244 over noise of 0.077.
    const Tone a3[] = {{220, 0.3}, {440, 0.15}, {660, 0.08}};
    std::vector<float> x = toneSamples(a3, 44100, window);
    const double noiseRms = 0.244 / std::sqrt(10.0);
    const std::vector<float> noise = noiseSamples(noiseRms * std::sqrt(3.0), window);
    for (int n = 0; n < window; ++n)
        x[n] += noise[n];
    PitchDetector detector(window);
    EXPECT_NEAR(centsBetween(detector.detect(x, 44100).hz, 220), 0, 5);
}

} // namespace
