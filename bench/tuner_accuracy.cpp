// How well the pitch tracker hears recordings of known pitch, made here: synthetic tones
// from B0 to B6 (harmonic, missing fundamental, strong second harmonic, stiff string,
// vibrato, noise at 20/10/0 dB SNR, fast decay), strummed and held chords, and drum strokes
// of varying strength and attack. The figures are the counters of one run of each
// benchmark; the time is that of analysing the whole set.

#include "tracker_session.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double tau = 2 * std::numbers::pi;

// A tone of known pitch: its samples at time t (seconds from its start).
struct TestTone {
    std::string kind;
    std::function<double(double t, double f0)> signal;
};

std::vector<TestTone> toneKinds()
{
    auto harmonic = [](double t, double f0) {
        double x = 0;
        for (int h = 1; h <= 8 && h * f0 < 5000; ++h)
            x += 0.2 / h * std::sin(tau * h * f0 * t);
        return x;
    };
    auto noisy = [harmonic](double snrDb) {
        return [harmonic, snrDb](double t, double f0) {
            // The harmonic tone's RMS is about 0.17; uniform noise of amplitude a has RMS a/√3.
            static std::mt19937 generator(11);
            const double noiseRms = 0.17 / std::pow(10, snrDb / 20);
            std::uniform_real_distribution<double> noise(-noiseRms * std::sqrt(3.0), noiseRms * std::sqrt(3.0));
            return harmonic(t, f0) + noise(generator);
        };
    };
    return {
        {"harmonic", harmonic},
        {"missing fundamental",
         [](double t, double f0) {
             double x = 0;
             for (int h = 2; h <= 6 && h * f0 < 5000; ++h)
                 x += 0.15 * std::sin(tau * h * f0 * t);
             return x;
         }},
        {"strong second harmonic",
         [](double t, double f0) {
             return 0.04 * std::sin(tau * f0 * t) + 0.25 * std::sin(tau * 2 * f0 * t) +
                    0.03 * std::sin(tau * 3 * f0 * t);
         }},
        {"stiff string",
         [](double t, double f0) {
             double x = 0;
             for (int h = 1; h <= 8 && h * f0 < 5000; ++h)
                 x += 0.2 / h * std::sin(tau * h * f0 * std::sqrt(1 + 0.0004 * h * h) * t);
             return x;
         }},
        {"vibrato",
         [](double t, double f0) {
             // ±10 cents at 5.5 Hz; the phase is the integral of the frequency.
             const double depth = std::pow(2, 10.0 / 1200) - 1;
             const double phase = f0 * (t - depth * std::cos(tau * 5.5 * t) / (tau * 5.5));
             return 0.2 * std::sin(tau * phase) + 0.1 * std::sin(2 * tau * phase);
         }},
        {"noise 20 dB", noisy(20)},
        {"noise 10 dB", noisy(10)},
        {"noise 0 dB", noisy(0)},
        {"fast decay", [harmonic](double t, double f0) { return harmonic(t, f0) * std::exp(-4 * t); }},
    };
}

// Every tone kind on every fifth semitone from B0 to B6, at 44.1 and 48 kHz: 0.2 s of
// silence, then one second of the tone.
void BM_NoteAccuracy(benchmark::State& state)
{
    NoteTally tally;
    for (auto _ : state) {
        for (const TestTone& tone : toneKinds()) {
            for (int midi = 23; midi <= 95; midi += 5) {
                for (double rate : {44100.0, 48000.0}) {
                    const double f0 = midiToHz(midi);
                    Session session(rate, TrackerMode::Note);
                    tally.follow(session, f0, 0.2, 1.2);
                    session.play(1.2, [&](double t) { return t < 0.2 ? 0.0 : tone.signal(t - 0.2, f0); });
                }
            }
        }
    }
    tally.report(state);
}
BENCHMARK(BM_NoteAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

// Major, minor and dominant seventh chords on all twelve roots, voiced as a guitar or a
// keyboard would, strummed (strings entering 15 ms apart and decaying) or held.
void BM_ChordAccuracy(benchmark::State& state)
{
    struct Shape {
        std::string suffix;
        std::vector<int> voicing; // semitones above the root, low to high
    };
    const std::vector<Shape> shapes = {
        {"", {0, 7, 12, 16, 19, 24}}, {"m", {0, 7, 12, 15, 19, 24}}, {"7", {0, 7, 10, 16, 19}},
        {"", {0, 4, 7, 12}},          {"m", {0, 3, 7, 12}},
    };
    ChordTally tally;
    for (auto _ : state) {
        for (const Shape& shape : shapes) {
            for (int root = 0; root < 12; ++root) {
                for (bool strummed : {true, false}) {
                    const int bass = 40 + (root + 8) % 12; // E2 to D♯3
                    Session session(48000, TrackerMode::Chord);
                    ChordProfile profile;
                    ChordTally::show(session, profile);
                    session.play(1.0, [&](double t) {
                        double x = 0;
                        for (std::size_t i = 0; i < shape.voicing.size(); ++i) {
                            const double start = strummed ? 0.015 * i : 0;
                            if (t < start)
                                continue;
                            const double f = midiToHz(bass + shape.voicing[i]);
                            const double envelope = strummed ? std::exp(-1.5 * (t - start)) : 1;
                            for (int h = 1; h <= 5; ++h)
                                x += envelope * 0.05 / h * std::sin(tau * h * f * (t - start));
                        }
                        return x;
                    });
                    tally.judge(profile, std::string(noteNames[pitchClass(bass)]) + shape.suffix);
                }
            }
        }
    }
    tally.report(state);
}
BENCHMARK(BM_ChordAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sixty drum strokes of random strength (0.03 to 0.8), pitch (90 to 400 Hz), decay and attack
// (instant, or swelling over up to 100 ms), 0.4 to 0.9 s apart.
void BM_StrikeAccuracy(benchmark::State& state)
{
    struct Stroke {
        double at, strength, hz, decay, attack;
    };
    StrokeTally tally;
    for (auto _ : state) {
        std::mt19937 generator(5);
        auto uniform = [&](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(generator);
        };
        std::vector<Stroke> played;
        double at = 0.5;
        for (int i = 0; i < 60; ++i) {
            played.push_back(
                {at, uniform(0.03, 0.8), uniform(90, 400), uniform(5, 15), i % 3 == 0 ? uniform(0.02, 0.1) : 0});
            at += uniform(0.4, 0.9);
        }
        Session session(48000, TrackerMode::Strike);
        tally.listen(session);
        session.play(at + 0.5, [&](double t) {
            double x = 0;
            for (const Stroke& s : played) {
                if (t < s.at || t > s.at + 1.5)
                    continue;
                const double age = t - s.at;
                const double rise = s.attack > 0 ? std::min(1.0, age / s.attack) : 1;
                x += s.strength * rise * std::exp(-s.decay * age) * std::sin(tau * s.hz * age);
            }
            return x;
        });
        std::vector<StrokeTally::Stroke> heard;
        for (const Stroke& s : played)
            heard.push_back({s.at, s.hz});
        tally.judge(heard);
    }
    tally.report(state);
}
BENCHMARK(BM_StrikeAccuracy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
