// Chord mode's work on every 40 ms tick of the interface thread: fold the analyser's
// 4096-bin spectrum into a chroma, then rank the chords for the screen.

#include "../tests/tuner/analyser_decibels.h"
#include "tuner/chords.h"
#include "tuner/chroma.h"
#include "tuner/pitch.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double sampleRate = 48000;

void chordOfSpectrum(benchmark::State& state, const std::vector<float>& spectrum)
{
    for (auto _ : state) {
        const Chroma chroma = chromaFromSpectrum(spectrum, sampleRate, 8192);
        benchmark::DoNotOptimize(rankChords(chroma, 4));
    }
}

// An open C major guitar chord, each string with six overtones: a few dozen peaks.
void BM_StrummedChord(benchmark::State& state)
{
    std::vector<Partial> strum;
    for (int note : {48, 52, 55, 60, 64}) {
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            strum.push_back({harmonic * midiToHz(note), 0.1 / harmonic});
    }
    chordOfSpectrum(state, analyserSpectrum(strum, sampleRate));
}
BENCHMARK(BM_StrummedChord)->Unit(benchmark::kMicrosecond);

// The worst case: every other bin a peak within 40 dB of the loudest.
void BM_EveryOtherBinAPeak(benchmark::State& state)
{
    std::vector<float> spectrum(4096);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = k % 2 ? -30.0f - static_cast<float>(k % 7) : -60.0f;
    chordOfSpectrum(state, spectrum);
}
BENCHMARK(BM_EveryOtherBinAPeak)->Unit(benchmark::kMicrosecond);

} // namespace
