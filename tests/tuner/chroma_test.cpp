#include "tuner/chroma.h"

#include "tuner/analyser_decibels.h"
#include "tuner/chords.h"
#include "tuner/pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

enum : int { C = 0, E = 4, G = 7, A = 9, Bb = 10, B = 11 };

void expectProfile(const Chroma& chroma, std::initializer_list<std::pair<int, double>> expected)
{
    Chroma want{};
    for (const auto& [pc, value] : expected)
        want[pc] = value;
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_NEAR(chroma[pc], want[pc], 1e-6) << noteNames[pc];
}

TEST(ChromaFromAnalyser, OneSineIsAllOnePitchClass)
{
    const Partial a4[] = {{440, 0.5}};
    const std::vector<float> spectrum = analyserSpectrum(a4, 48000);
    expectProfile(chromaFromSpectrum(spectrum, 48000, 8192), {{A, 1}});
    // Against a concert A of 415 Hz the same sine is a B♭.
    expectProfile(chromaFromSpectrum(spectrum, 48000, 8192, 415), {{Bb, 1}});
}

TEST(ChromaFromAnalyser, PeaksFromAThousandHertzUpCountLess)
{
    // At 45056 Hz both sines fall on the middle of a bin, so their peaks are equally loud.
    const Partial sines[] = {{440, 0.3}, {1320, 0.3}};
    expectProfile(chromaFromSpectrum(analyserSpectrum(sines, 45056), 45056, 8192), {{A, 0.625}, {E, 0.375}});
}

TEST(ChromaFromAnalyser, QuietPartialsStillCount)
{
    // A4 with a fifth 20 dB quieter (E5 at 659 Hz): the fifth brings 10^(-20 / 25) of the A.
    const Partial sines[] = {{440, 0.5}, {659.255, 0.05}};
    const Chroma chroma = chromaFromSpectrum(analyserSpectrum(sines, 45056), 45056, 8192);
    EXPECT_NEAR(chroma[E] / chroma[A], 0.158, 0.005);
    EXPECT_NEAR(chroma[A] + chroma[E], 1, 1e-12);
}

TEST(ChromaFromAnalyser, StrummedChordIsNamed)
{
    // An open C major guitar chord, each string with overtones falling off.
    std::vector<Partial> strum;
    for (int note : {48, 52, 55, 60, 64}) {
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            strum.push_back({harmonic * midiToHz(note), 0.1 / harmonic});
    }
    const Chroma chroma = chromaFromSpectrum(analyserSpectrum(strum, 48000), 48000, 8192);
    EXPECT_EQ(activePitchClasses(chroma), (std::vector<int>{C, E, G}));
    EXPECT_EQ(rankChords(chroma, 1).at(0).name, "C");
}

// A spectrum drawn by hand: a floor far below everything, and peaks of three bins whose
// middle lies exactly on a bin. At 40960 Hz a bin is 5 Hz wide.
constexpr double sampleRate = 40960;
constexpr float floorDb = -120;

struct Peak {
    int bin;
    float db;
};

std::vector<float> drawnSpectrum(std::initializer_list<Peak> peaks)
{
    std::vector<float> spectrum(4096, floorDb);
    for (const Peak& peak : peaks) {
        spectrum[peak.bin - 1] = std::max(spectrum[peak.bin - 1], peak.db - 6);
        spectrum[peak.bin] = peak.db;
        spectrum[peak.bin + 1] = std::max(spectrum[peak.bin + 1], peak.db - 6);
    }
    return spectrum;
}

TEST(ChromaFromDrawnSpectrum, ThresholdsAndWeights)
{
    struct Case {
        const char* what;
        std::vector<float> spectrum;
        std::initializer_list<std::pair<int, double>> expected;
    };
    const double fortyDown = std::pow(10, -40.0 / 25) / (1 + std::pow(10, -40.0 / 25));
    const Case cases[] = {
        {"a peak exactly 40 dB down counts",
         drawnSpectrum({{88, -10}, {66, -50}}),
         {{A, 1 - fortyDown}, {E, fortyDown}}},
        {"a peak further down does not", drawnSpectrum({{88, -10}, {66, -50.5}}), {{A, 1}}},
        {"1000 Hz counts 0.6", drawnSpectrum({{88, -20}, {200, -20}}), {{A, 0.625}, {B, 0.375}}},
        {"995 Hz counts fully", drawnSpectrum({{88, -20}, {199, -20}}), {{A, 0.5}, {B, 0.5}}},
        {"loudest is taken between 60 and 2000 Hz", drawnSpectrum({{10, 0}, {88, -60}, {402, 0}}), {{A, 1}}},
        {"60 Hz is in range", drawnSpectrum({{12, -20}, {88, -20}}), {{A, 0.5}, {B, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectProfile(chromaFromSpectrum(c.spectrum, sampleRate, 8192), c.expected);
    }
}

TEST(ChromaFromDrawnSpectrum, BothBinsOfAFlatTopCount)
{
    std::vector<float> spectrum = drawnSpectrum({{66, -20}}); // E4
    // A4 lying between bins 88 and 89 (440 and 445 Hz).
    spectrum[87] = spectrum[90] = -26;
    spectrum[88] = spectrum[89] = -20;
    expectProfile(chromaFromSpectrum(spectrum, sampleRate, 8192), {{A, 2.0 / 3}, {E, 1.0 / 3}});
}

TEST(ChromaFromDrawnSpectrum, SilenceAndNonsenseGiveNothing)
{
    const float silent = -std::numeric_limits<float>::infinity();
    expectProfile(chromaFromSpectrum(std::vector<float>(4096, silent), sampleRate, 8192), {});
    expectProfile(chromaFromSpectrum(std::vector<float>(3, -20), sampleRate, 8192), {});
    expectProfile(chromaFromSpectrum({}, sampleRate, 8192), {});
    const std::vector<float> a4 = drawnSpectrum({{88, -20}});
    expectProfile(chromaFromSpectrum(a4, 0, 8192), {});
    expectProfile(chromaFromSpectrum(a4, sampleRate, 0), {});
    expectProfile(chromaFromSpectrum(a4, sampleRate, 8192, 0), {});
    expectProfile(chromaFromSpectrum(a4, sampleRate, 8192, std::numeric_limits<double>::quiet_NaN()), {});

    // One sounding bin among silent ones has no parabola to fit; it is taken as it stands.
    std::vector<float> lone(4096, silent);
    lone[88] = -30;
    expectProfile(chromaFromSpectrum(lone, sampleRate, 8192), {{A, 1}});
}

} // namespace
