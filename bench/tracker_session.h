#pragma once
// A pitch tracker listening to a recording of known content as the microphone would bring
// it, and the tallies of how well it heard: note accuracy, chord names and drum strokes.
// Shared by the benchmarks of synthetic and of sampled recordings.

#include "tuner/chord_profile.h"
#include "tuner/pitch.h"
#include "tuner/pitch_tracker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Plays a signal into a tracker's ring, ticking every 40 ms of audio time.
class Session {
public:
    Session(double rate, TrackerMode mode) : rate_(rate)
    {
        tracker.mode = mode;
        tracker.listen(ring_, rate);
    }

    // `seconds` of a signal given sample by sample from the session's start.
    void play(double seconds, const std::function<double(double)>& signal)
    {
        playTicks(seconds, [&](std::size_t n) { return signal(static_cast<double>(n) / rate_); });
    }

    // A recording from the session's start, as far as whole ticks of it go.
    void play(std::span<const float> recording)
    {
        playTicks(static_cast<double>(recording.size()) / rate_ - 0.5 * PitchTracker::tickSeconds,
                  [&](std::size_t n) { return n < recording.size() ? recording[n] : 0.0; });
    }

    // Seconds of input heard so far.
    double now() const { return ticks_ * PitchTracker::tickSeconds; }
    double rate() const { return rate_; }

    PitchTracker tracker;

private:
    void playTicks(double seconds, const std::function<double(std::size_t)>& sample)
    {
        const int count = static_cast<int>(std::lround(seconds / PitchTracker::tickSeconds));
        for (int k = 0; k < count; ++k) {
            ++ticks_;
            const auto until = static_cast<std::size_t>(std::lround(ticks_ * PitchTracker::tickSeconds * rate_));
            block_.clear();
            for (; written_ < until; ++written_)
                block_.push_back(static_cast<float>(sample(written_)));
            ring_.write(block_);
            tracker.tick();
        }
    }

    double rate_;
    SampleRing ring_{65536};
    std::vector<float> block_;
    std::size_t written_ = 0;
    int ticks_ = 0;
};

inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// How a note-mode tracker hears notes of known pitch: the ticks whose window lies wholly in
// the note, the share of them with a pitch, and how far those pitches are off.
class NoteTally {
public:
    // Follows `session` over a note of `hz` that starts `start` seconds into it and is judged
    // until `end`.
    void follow(Session& session, double hz, double start, double end)
    {
        begin();
        session.tracker.onFrame = [this, &session, hz, start, end](const PitchFrame& frame) {
            hear(frame, session, hz, start, end);
        };
    }

    // A new note: its settling is timed afresh.
    void begin()
    {
        steady_ = 0;
        settledAt_ = NAN;
    }

    // One frame of `session` while a note of `hz` plays from `start` to `end` seconds.
    void hear(const PitchFrame& frame, const Session& session, double hz, double start, double end)
    {
        const double age = session.now() - start;
        if (age < PitchTracker::detectorSize / session.rate() || session.now() > end)
            return; // the window still holds what came before, or the note is over
        ++ticks_;
        if (!frame.hz) {
            steady_ = 0;
            return;
        }
        const double cents = std::abs(centsBetween(*frame.hz, hz));
        errors_.push_back(cents);
        gross_ += cents > 50;
        octave_ += std::abs(cents - 1200) < 50;
        steady_ = cents < 10 ? steady_ + 1 : 0;
        if (steady_ == 3 && std::isnan(settledAt_)) {
            settledAt_ = age;
            settleTimes_.push_back(age);
        }
    }

    // The counters, their names after `prefix`.
    void report(benchmark::State& state, const std::string& prefix = {}) const
    {
        const auto accepted = static_cast<double>(errors_.size());
        state.counters[prefix + "ticks"] = ticks_;
        state.counters[prefix + "accepted_%"] = 100.0 * accepted / std::max(1, ticks_);
        state.counters[prefix + "gross_%"] = 100.0 * gross_ / std::max(1.0, accepted);
        state.counters[prefix + "octave_errors"] = octave_;
        state.counters[prefix + "median_cents"] = percentile(errors_, 0.5);
        state.counters[prefix + "p90_cents"] = percentile(errors_, 0.9);
        state.counters[prefix + "median_settle_s"] = percentile(settleTimes_, 0.5);
    }

private:
    int ticks_ = 0, gross_ = 0, octave_ = 0, steady_ = 0;
    double settledAt_ = NAN;
    std::vector<double> errors_, settleTimes_;
};

// Whether the chord display names chords right: after each chord, the chord the screen would
// show first, and whether the right one is among the four it lists.
class ChordTally {
public:
    // Starts a chord on `session`, whose display is `profile`.
    static void show(Session& session, ChordProfile& profile)
    {
        session.tracker.onFrame = [&profile](const PitchFrame& frame) {
            if (frame.chroma)
                profile.add(*frame.chroma);
        };
    }

    void judge(const ChordProfile& profile, const std::string& expected)
    {
        ++chords_;
        const auto& named = profile.chords();
        top1_ += !named.empty() && named[0].name == expected;
        top4_ += std::any_of(named.begin(), named.end(),
                             [&](const ChordCandidate& chord) { return chord.name == expected; });
    }

    void report(benchmark::State& state) const
    {
        state.counters["chords"] = chords_;
        state.counters["top1_%"] = 100.0 * top1_ / std::max(1, chords_);
        state.counters["top4_%"] = 100.0 * top4_ / std::max(1, chords_);
    }

private:
    int chords_ = 0, top1_ = 0, top4_ = 0;
};

// Which drum strokes were reported: each report that comes 0.25 to 0.5 s after a stroke not
// yet matched is that stroke's; any other report is an extra one.
class StrokeTally {
public:
    struct Stroke {
        double at;
        double hz; // NAN when the stroke has no pitch to check
    };

    // Listens to `session` for the strokes of one recording.
    void listen(Session& session)
    {
        reported_.clear();
        session.tracker.onStrike = [this, &session](double hz) { reported_.emplace_back(session.now(), hz); };
    }

    void judge(const std::vector<Stroke>& played)
    {
        strokes_ += static_cast<int>(played.size());
        std::vector<bool> matched(played.size());
        for (const auto& [when, hz] : reported_) {
            bool found = false;
            for (std::size_t i = 0; i < played.size() && !found; ++i) {
                const double age = when - played[i].at;
                if (!matched[i] && age > 0.25 && age < 0.5) {
                    matched[i] = found = true;
                    if (!std::isnan(played[i].hz))
                        pitchErrors_.push_back(std::abs(centsBetween(hz, played[i].hz)));
                }
            }
            extra_ += !found;
        }
        detected_ += static_cast<int>(std::count(matched.begin(), matched.end(), true));
    }

    void report(benchmark::State& state) const
    {
        state.counters["strokes"] = strokes_;
        state.counters["detected_%"] = 100.0 * detected_ / std::max(1, strokes_);
        state.counters["extra_reports"] = extra_;
        if (!pitchErrors_.empty())
            state.counters["median_cents"] = percentile(pitchErrors_, 0.5);
    }

private:
    int strokes_ = 0, detected_ = 0, extra_ = 0;
    std::vector<std::pair<double, double>> reported_;
    std::vector<double> pitchErrors_;
};
