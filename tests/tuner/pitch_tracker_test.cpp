#include "tuner/pitch_tracker.h"

#include "tuner/chord_profile.h"
#include "tuner/pitch.h"
#include "tuner/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A tracker listening to samples written into a ring as the capture thread would, ticked
// every 40 ms of audio time.
struct Listening {
    explicit Listening(double rate, TrackerMode mode = TrackerMode::Note) : rate(rate)
    {
        tracker.mode = mode;
        tracker.onFrame = [this](const PitchFrame& frame) { frames.push_back(frame); };
        tracker.onStrike = [this](double hz) { strokes.push_back({ticks * PitchTracker::tickSeconds, hz}); };
        tracker.listen(ring, rate);
    }

    // Plays `seconds` of a signal given sample by sample from its start.
    void play(double seconds, const std::function<double(double t)>& signal)
    {
        const int count = static_cast<int>(std::lround(seconds / PitchTracker::tickSeconds));
        std::vector<float> block;
        for (int k = 0; k < count; ++k) {
            ++ticks;
            const auto until = static_cast<std::size_t>(std::lround(ticks * PitchTracker::tickSeconds * rate));
            block.clear();
            for (; written < until; ++written)
                block.push_back(static_cast<float>(signal(static_cast<double>(written) / rate)));
            ring.write(block);
            tracker.tick();
        }
    }

    double rate;
    SampleRing ring{65536};
    PitchTracker tracker;
    std::size_t written = 0;
    int ticks = 0;
    std::vector<PitchFrame> frames;
    std::vector<std::pair<double, double>> strokes; // time of the reporting tick, Hz
};

double sine(double hz, double t)
{
    return std::sin(2 * std::numbers::pi * hz * t);
}

TEST(PitchGates, BoundariesOfAnAcceptedPitch)
{
    struct Case {
        double hz, clarity, loudness;
        bool accepted;
    };
    const Case cases[] = {
        {25, 0.99, -20, false},    {25.01, 0.99, -20, true},  {4200, 0.99, -20, false},
        {4199.9, 0.99, -20, true}, {440, 0.88, -20, true},    {440, 0.8799, -20, false},
        {440, 0.99, -55, false},   {440, 0.99, -54.99, true}, {0, 0, -180, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptedPitch({c.hz, c.clarity}, c.loudness, 0.88), c.accepted)
            << c.hz << " Hz, clarity " << c.clarity << ", " << c.loudness << " dB";
    EXPECT_FALSE(isLoudEnoughForChroma(-50));
    EXPECT_TRUE(isLoudEnoughForChroma(-49.99));
}

TEST(PitchTracker, SilenceHasNoPitchAndNoLevel)
{
    Listening silence(48000, TrackerMode::Chord);
    silence.play(0.4, [](double) { return 0.0; });
    ASSERT_EQ(silence.frames.size(), 10u);
    for (const PitchFrame& frame : silence.frames) {
        EXPECT_FALSE(frame.hz);
        EXPECT_EQ(frame.clarity, 0);
        EXPECT_EQ(frame.level, 0);
        EXPECT_FALSE(frame.chroma);
    }
}

TEST(PitchTracker, HoldsTheSteadiedPitchOfANote)
{
    for (double rate : {44100.0, 48000.0}) {
        Listening note(rate);
        // A3 with overtones; RMS about 0.08, so the level is about 0.47.
        note.play(0.6, [](double t) { return 0.1 * sine(220, t) + 0.05 * sine(440, t) + 0.02 * sine(660, t); });
        const PitchFrame& last = note.frames.back();
        ASSERT_TRUE(last.hz) << rate;
        EXPECT_NEAR(centsBetween(*last.hz, 220), 0, 0.5) << rate;
        EXPECT_GT(last.clarity, 0.95);
        EXPECT_NEAR(last.level, 6 * std::sqrt((0.01 + 0.0025 + 0.0004) / 2), 0.01);
        EXPECT_FALSE(last.chroma); // note mode reads no spectrum
    }
}

TEST(PitchTracker, AnOctaveBelowIsBelievedOnlyWhileItLasts)
{
    const double e2 = 82.41;
    // A plucked E2 whose attack also sounds E1, 10 dB under the string and dying away within
    // a few ticks, as a sampled bass's pluck does: for those ticks the window repeats an
    // octave down, but the note is E2 from its first reading.
    auto pluck = [e2](double t) {
        double x = 0;
        for (int h = 1; h <= 8; ++h)
            x += 0.2 / h * sine(h * e2, t);
        return x * std::exp(-1.5 * t) + 0.06 * std::exp(-t / 0.15) * sine(e2 / 2, t);
    };
    // A held E2 whose second harmonic is 16 dB above its fundamental is E2 all along.
    auto strongSecond = [e2](double t) { return 0.05 * sine(e2, t) + 0.32 * sine(2 * e2, t); };
    for (double rate : {44100.0, 48000.0}) {
        for (const auto& [name, signal] :
             {std::pair<std::string, std::function<double(double)>>{"pluck", pluck}, {"strong second", strongSecond}}) {
            Listening note(rate);
            note.play(0.8, signal);
            // From the third tick on the window holds nothing but the note.
            int read = 0;
            for (std::size_t k = 2; k < note.frames.size(); ++k) {
                if (const std::optional<double> hz = note.frames[k].hz) {
                    ++read;
                    EXPECT_NEAR(centsBetween(*hz, e2), 0, 5) << name << " at " << rate << ", tick " << k + 1;
                }
            }
            // At most the pluck's few ticks of a fading octave below give no pitch.
            EXPECT_GE(read, static_cast<int>(note.frames.size()) - 2 - 4) << name << " at " << rate;
        }
    }
}

TEST(PitchTracker, QuietOrUnclearInputIsRejectedAndEmptiesTheSmoother)
{
    Listening note(48000);
    // A tone at about -58 dB: clear, but too quiet.
    note.play(0.4, [](double t) { return 0.0018 * sine(330, t); });
    EXPECT_FALSE(note.frames.back().hz);
    EXPECT_GT(note.frames.back().clarity, 0.88);
    EXPECT_GT(note.frames.back().level, 0);
    // Raising the clarity needed above what the tone reaches rejects it too.
    note.play(0.4, [](double t) { return 0.2 * sine(330, t); });
    EXPECT_TRUE(note.frames.back().hz);
    note.tracker.minClarity = 1.01;
    note.play(0.04, [](double t) { return 0.2 * sine(330, t); });
    EXPECT_FALSE(note.frames.back().hz);
}

TEST(PitchTracker, ChordModeNamesAStrummedChordAndStillTracksASingleNote)
{
    // E major strummed on a guitar's open strings, E2 B2 E3 G♯3 B3 E4, 15 ms apart, each string
    // with overtones falling as 1/h and dying away. The G♯, the only third, is played softly
    // (20 dB down) or as loud as the rest; the chord is E either way, not the A5 that the
    // loud E strings alone suggest.
    for (double third : {0.1, 1.0}) {
        SCOPED_TRACE(third);
        Listening strum(48000, TrackerMode::Chord);
        strum.play(0.8, [third](double t) {
            const int strings[] = {40, 47, 52, 56, 59, 64};
            double x = 0;
            for (int i = 0; i < 6; ++i) {
                const double age = t - 0.015 * i;
                if (age < 0)
                    continue;
                const double loudness = 0.05 * (strings[i] == 56 ? third : 1) * std::exp(-1.5 * age);
                for (int harmonic = 1; harmonic <= 6; ++harmonic)
                    x += loudness / harmonic * sine(harmonic * midiToHz(strings[i]), age);
            }
            return x;
        });
        ChordProfile chords;
        for (const PitchFrame& frame : strum.frames) {
            ASSERT_TRUE(frame.chroma);
            chords.add(*frame.chroma);
        }
        ASSERT_FALSE(chords.chords().empty());
        EXPECT_EQ(chords.chords()[0].name, "E");
    }

    Listening note(44100, TrackerMode::Chord);
    note.play(0.4, [](double t) { return 0.2 * sine(196, t); });
    ASSERT_TRUE(note.frames.back().hz);
    EXPECT_NEAR(*note.frames.back().hz, 196, 0.1);
    EXPECT_TRUE(note.frames.back().chroma);
}

TEST(PitchTracker, StrikeModeReportsEachStrokeOnceAndFramesEveryTick)
{
    for (double rate : {44100.0, 48000.0}) {
        Listening drum(rate, TrackerMode::Strike);
        // Two strokes of a tuned drum at 0.5 s and 1.3 s, the second much softer.
        auto stroke = [](double t, double at, double strength) {
            return t < at ? 0.0 : strength * std::exp(-(t - at) * 6) * sine(180, t - at);
        };
        drum.play(2.0, [&](double t) { return 0.001 * sine(50, t) + stroke(t, 0.5, 0.6) + stroke(t, 1.3, 0.08); });
        EXPECT_EQ(drum.frames.size(), 50u);
        for (const PitchFrame& frame : drum.frames) {
            EXPECT_FALSE(frame.hz);
            EXPECT_EQ(frame.clarity, 0);
            EXPECT_FALSE(frame.chroma);
        }
        EXPECT_EQ(drum.frames[13].level, 1); // just after the loud stroke
        ASSERT_EQ(drum.strokes.size(), 2u) << rate;
        for (const auto& [at, hz] : drum.strokes)
            EXPECT_NEAR(hz, 180, 2) << at;
        EXPECT_NEAR(drum.strokes[0].first, 0.84, 0.05);
        EXPECT_NEAR(drum.strokes[1].first, 1.64, 0.05);
    }
}

TEST(PitchTracker, StartStopAndStrayTicks)
{
    PitchTracker tracker;
    int frames = 0;
    tracker.onFrame = [&](const PitchFrame&) { ++frames; };
    tracker.stop(); // idle: harmless
    EXPECT_FALSE(tracker.running());

    // An input that is not there is not replaced by another one.
    const std::optional<std::string> error = tracker.start("no such host: no such microphone");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(tracker.running());
    tracker.tick();
    EXPECT_EQ(frames, 0);

    SampleRing ring(65536);
    tracker.listen(ring, 48000);
    EXPECT_TRUE(tracker.running());
    EXPECT_FALSE(tracker.start("no such host: no such microphone")); // already listening: nothing
    EXPECT_TRUE(tracker.running());
    tracker.tick();
    EXPECT_EQ(frames, 1);
    tracker.stop();
    tracker.stop();
    EXPECT_FALSE(tracker.running());
    tracker.tick(); // a tick that arrives after stop
    EXPECT_EQ(frames, 1);
}

} // namespace
