// The engine's scheduling, what it reports as sounding, and its master bus, rendered offline
// with a clock the test moves and ticks the test makes.

#include "audio/engine/engine_fixture.h"
#include "audio/voices/bol.h"
#include "audio/voices/click_voice.h"
#include "audio/voices/mridangam_voice.h"
#include "audio/voices/tabla_voice.h"
#include "audio/voices/tala_beat_voice.h"
#include "audio/voices/voice_probe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

MixPatch clicksWithDrums(bool on)
{
    MixPatch patch;
    patch.clicksWithDrums = on;
    return patch;
}

MixPatch volume(double value)
{
    MixPatch patch;
    patch.volume = value;
    return patch;
}

MixPatch drone(const std::string& kind, const std::string& note, bool withTala)
{
    MixPatch patch;
    patch.drone = DroneSettings{kind, note, 0.35, withTala};
    return patch;
}

std::vector<double> timesOf(const std::deque<PlayEvent>& events)
{
    std::vector<double> times;
    for (const PlayEvent& event : events)
        times.push_back(event.time);
    return times;
}

TEST(AudioEngine, PlaysFourBeatsHalfASecondApartAndEndsOnTheTickAfterTheLastOne)
{
    EngineRun run;
    run.stall(0.3);
    const double start = run.clock() + 0.1;
    ASSERT_TRUE(run.engine().play(oneBarSong(buildMeter(4, 4), 120)));
    run.run(1.5);
    ASSERT_EQ(run.engine().recent().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(run.engine().recent()[i].time, start + 0.5 * i, 1e-9);

    // No end before the last beat's time plus 0.05 s; then on the very next tick.
    const double endAfter = start + 1.5 + 0.05;
    EXPECT_EQ(run.ends, 0);
    double previous = run.clock();
    while (run.ends == 0 && run.clock() < endAfter + 1.0) {
        const double before = run.clock();
        run.tick();
        if (run.ends == 1) {
            EXPECT_GT(before, endAfter);
            EXPECT_LE(previous, endAfter);
        }
        previous = before;
        run.stall(OfflineEngine::tickSeconds);
    }
    EXPECT_EQ(run.ends, 1);
    EXPECT_FALSE(run.engine().running());
    EXPECT_FALSE(run.engine().now().beat);
    // Each beat is heard at its frame (the wood click starts with its noise crack).
    for (int i = 0; i < 4; ++i) {
        const long at = run.heardFrame(start + 0.5 * i);
        EXPECT_NEAR(firstSound(run.out, at - 200), at, 1) << "beat " << i;
    }
}

TEST(AudioEngine, SongWithoutSectionsEndsAtOnce)
{
    EngineRun run;
    EXPECT_TRUE(run.engine().play(makeSong({})));
    EXPECT_EQ(run.ends, 1);
    EXPECT_FALSE(run.engine().running());
}

TEST(AudioEngine, StopByTheUserAndByTheNextPlayDoNotNotify)
{
    EngineRun run;
    run.engine().play(oneBarSong(buildMeter(4, 4), 120, 0));
    run.run(0.3);
    run.engine().play(oneBarSong(buildMeter(3, 4), 120, 0));
    run.run(0.3);
    run.engine().stop(false);
    EXPECT_EQ(run.ends, 0);
    EXPECT_FALSE(run.engine().running());
    EXPECT_TRUE(run.engine().recent().empty());
}

TEST(AudioEngine, NowShowsTheCountInUntilTheFirstBar)
{
    Rhythm rhythm = buildMeter(4, 4);
    rhythm.poly = Polyrhythm{"poly", true, 3, 0.7};
    rhythm.voice = "tabla";
    rhythm.beats[0].bols = std::vector<std::string>{"Dha"};
    EngineRun run;
    run.engine().play(oneBarSong(rhythm, 120, 0, 1));
    const double start = run.engine().recent().front().time;

    // Nothing is heard before the first count (the output's delay included).
    run.run(0.1);
    EXPECT_FALSE(run.engine().now().beat);
    for (int count = 0; count < 4; ++count) {
        while (run.clock() - run.engine().outputDelay() < start + 0.5 * count + 0.25)
            run.run(OfflineEngine::tickSeconds);
        const NowSnapshot now = run.engine().now();
        ASSERT_TRUE(now.beat && now.tick);
        EXPECT_EQ(now.beat->kind, EventKind::Count);
        EXPECT_EQ(now.beat->section, -1);
        EXPECT_EQ(now.beat->beat, count);
        EXPECT_EQ(now.beat->accent, count == 0 ? 3 : 2);
        EXPECT_EQ(now.tick->time, now.beat->time);
        EXPECT_FALSE(now.poly);
        EXPECT_FALSE(now.bol);
    }
    run.run(0.5);
    const NowSnapshot now = run.engine().now();
    ASSERT_TRUE(now.beat && now.poly && now.bol);
    EXPECT_EQ(now.beat->kind, EventKind::Beat);
    EXPECT_EQ(now.beat->section, 0);
}

// A rhythm of one beat, for the voice routing cases.
Rhythm oneBeatRhythm(const std::string& family, const std::string& voice, int subs, std::vector<std::string> bols,
                     std::vector<int> subAccents = {})
{
    Rhythm rhythm = buildMeter(1, 4);
    rhythm.family = family;
    rhythm.voice = voice;
    Beat& beat = rhythm.beats[0];
    beat.accent = 3;
    beat.subs = subs;
    if (!bols.empty())
        beat.bols = std::move(bols);
    if (!subAccents.empty())
        beat.subAccents = std::move(subAccents);
    return rhythm;
}

struct RoutingCase {
    const char* name;
    Rhythm rhythm;
    bool clicksWithDrums;
    // The voice calls the engine must make for the bar (beat at t, subdivision at t + 0.25).
    std::function<void(AudioContext&, AudioNode&, double t, const Mix&)> expected;
};

TEST(AudioEngine, HandsEachEventToItsVoice)
{
    const double sa = foldToSaOctave(defaultMix.sa);
    const std::vector<RoutingCase> cases = {
        {"beat syllable with the beat click", oneBeatRhythm("carnatic", "mridangam", 1, {"Ta"}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playMridangamBol(c, o, "Ta", t, sa, m.drums, 3);
             playTalaBeat(c, o, "talam", t, 3, m.sa, m.beat);
         }},
        {"beat syllable alone", oneBeatRhythm("carnatic", "mridangam", 1, {"Ta"}), false,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playMridangamBol(c, o, "Ta", t, sa, m.drums, 3);
         }},
        {"a rest keeps the beat click", oneBeatRhythm("hindustani", "tabla", 1, {"-"}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playTalaBeat(c, o, "tabla", t, 3, m.sa, m.beat);
         }},
        {"a silent subdivision speaks its syllable softly, never clicks",
         oneBeatRhythm("hindustani", "tabla", 2, {"Dha", "Ge"}, {0, 0}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playTablaBol(c, o, "Dha", t, sa, m.drums, 3);
             playTalaBeat(c, o, "tabla", t, 3, m.sa, m.beat);
             playTablaBol(c, o, "Ge", t + 0.25, sa, m.drums, 1);
         }},
        {"a Carnatic subdivision without syllable strikes softly at the sub level",
         oneBeatRhythm("carnatic", "mridangam", 2, {}, {0, 2}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playTalaBeat(c, o, "talam", t, 3, m.sa, m.beat);
             playTalaBeat(c, o, "talam", t + 0.25, 1, m.sa, m.sub);
         }},
        {"a silent Carnatic subdivision is silent", oneBeatRhythm("carnatic", "mridangam", 2, {}, {0, 0}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playTalaBeat(c, o, "talam", t, 3, m.sa, m.beat);
         }},
        {"western clicks, syllables ignored", oneBeatRhythm("western", "click", 2, {"Dha", "Ge"}), true,
         [&](AudioContext& c, AudioNode& o, double t, const Mix& m) {
             playClick(c, o, m.sound, t, 3, m.beat);
             playClick(c, o, m.sound, t + 0.25, 1, m.sub);
         }},
    };
    for (const RoutingCase& routing : cases) {
        SCOPED_TRACE(routing.name);
        EngineRun run;
        run.engine().setMix(clicksWithDrums(routing.clicksWithDrums));
        run.engine().play(oneBarSong(routing.rhythm, 120));
        const double start = run.engine().recent().front().time;
        run.run(1.0);

        EngineRun reference;
        AudioContext& ctx = reference.context();
        routing.expected(ctx, *reference.engine().masterGain(), start, run.engine().mix());
        reference.stall(1.0);

        ASSERT_EQ(run.out.size(), reference.out.size());
        EXPECT_GT(peak(reference.out), 0.01);
        for (std::size_t i = 0; i < run.out.size(); ++i)
            ASSERT_NEAR(run.out[i], reference.out[i], 1e-6) << "frame " << i;
    }
}

TEST(AudioEngine, GapSilencedPolyrhythmClickIsShownButNotHeard)
{
    Rhythm rhythm = buildMeter(4, 4);
    rhythm.poly = Polyrhythm{"poly", true, 3, 0.7};
    Song song = oneBarSong(rhythm, 120, 0);
    song.automation.gap = GapTrainer{true, 1, 1};
    EngineRun run;
    run.engine().play(song);
    const double start = run.engine().recent().front().time;
    run.run(2.0 + 0.1 + 0.3); // into bar 1, the silent one, past its first poly click
    const NowSnapshot now = run.engine().now();
    ASSERT_TRUE(now.poly);
    EXPECT_EQ(now.poly->bar, 1);
    EXPECT_TRUE(now.poly->muted);
    // Bar 0 sounds; bar 1 is silent once bar 0's last click has rung out.
    EXPECT_GT(peak(run.out, run.heardFrame(start), run.heardFrame(start + 0.2)), 0.05);
    EXPECT_EQ(peak(run.out, run.heardFrame(start + 2.0 - 0.5 + 0.35), run.heardFrame(start + 2.3)), 0.0);
}

TEST(AudioEngine, AfterAHoldUpSkipsWhatIsTooLateAndSoundsTheRestAtOnce)
{
    Rhythm rhythm = buildMeter(4, 4);
    for (Beat& beat : rhythm.beats)
        beat.subs = 8;
    const Song song = oneBarSong(rhythm, 600, 0);
    EngineRun run;
    run.engine().play(song);
    const double start = run.engine().recent().front().time;
    run.run(0.3);
    const std::size_t before = run.engine().recent().size();
    run.stall(0.5);
    const double clock = run.clock();
    run.tick();

    // What should come after the hold-up: everything planned from where the last tick
    // stopped up to the horizon, except what is more than 0.02 s overdue.
    Planner planner(song, start);
    std::vector<double> expected;
    for (auto event = planner.next(); event && event->time < clock + 0.15; event = planner.next())
        if (expected.size() < before || event->time >= clock - 0.02)
            expected.push_back(event->time);
    const std::vector<double> times = timesOf(run.engine().recent());
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-9);
    EXPECT_LT(expected.size(), before + std::size_t((0.5 + 0.15) * 80)); // some were skipped
    EXPECT_LT(expected[before], clock);                                  // a late one within 0.02 s is still sounded
    // Nothing skipped is ever shown.
    for (std::size_t i = before; i < times.size(); ++i)
        EXPECT_GE(times[i], clock - 0.02);
}

TEST(AudioEngine, StopEndsTheDroneThatGoesWithTheTala)
{
    EngineRun run;
    run.engine().setMix(drone("shruti", "pa", true));
    run.engine().startDrone();
    run.engine().stop(); // nothing plays: the drone stays
    EXPECT_TRUE(run.engine().droneRunning());
    run.engine().play(oneBarSong(buildMeter(4, 4), 120, 0)); // the metronome, not the tala
    run.run(0.5);
    run.engine().stop(false);
    EXPECT_FALSE(run.engine().droneRunning());
    EXPECT_EQ(run.ends, 0);

    run.engine().setMix(drone("shruti", "pa", false));
    run.engine().startDrone();
    run.engine().play(oneBarSong(buildMeter(4, 4), 120, 0));
    run.engine().stop(false);
    EXPECT_TRUE(run.engine().droneRunning());
}

// The engine's own tick plucks the tanpura: an offline render, with no event loop anywhere,
// hears every string on time, the fifth pluck starting the cycle again.
TEST(AudioEngine, AnOfflineRenderHearsTheTanpuraOnTheEnginesTicks)
{
    EngineRun run;
    run.engine().setMix(drone("tanpura", "pa", false));
    run.engine().startDrone();
    run.run(4.0);
    struct Pluck {
        double time;
        double hz;
    };
    for (const Pluck& pluck : {Pluck{0.1, 196.22}, Pluck{0.95, 261.63}, Pluck{2.65, 130.815}, Pluck{3.7, 196.22}}) {
        SCOPED_TRACE(pluck.time);
        const double rise = toneLevel(run.out, pluck.hz, pluck.time + 0.01, 0.06) -
                            toneLevel(run.out, pluck.hz, pluck.time - 0.07, 0.06);
        EXPECT_GT(rise, 0.01);
    }
}

// The scheduler peeks one event beyond the look-ahead, so the planner has planned the count
// after the last scheduled one; the section starts where that planned count ends.
TEST(AudioEngine, JumpDuringTheCountInStartsTheSectionAtTheFirstCountNotYetScheduled)
{
    const Song song = makeSong({makeSection(buildMeter(4, 4), 120, 2), makeSection(buildMeter(3, 4), 60, 2)}, 1);
    EngineRun run;
    run.engine().play(song);
    const double start = run.engine().recent().front().time;
    run.run(0.5); // the second count is scheduled and not yet due
    ASSERT_EQ(run.engine().recent().size(), 2u);
    const double lastCount = run.engine().recent().back().time;
    ASSERT_GT(lastCount, run.clock());
    run.engine().jumpTo(1);
    // The scheduled count still sounds but is no longer shown.
    ASSERT_EQ(run.engine().recent().size(), 1u);
    EXPECT_EQ(run.engine().recent().front().time, start);
    run.run(1.0);
    std::vector<PlayEvent> after;
    for (const PlayEvent& event : run.engine().recent())
        if (event.time > lastCount)
            after.push_back(event);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().section, 1);
    EXPECT_EQ(after.front().kind, EventKind::Beat);
    // The next count was planned for a look but not scheduled: the section takes its place,
    // so no beat falls silent.
    EXPECT_NEAR(after.front().time, lastCount + 0.5, 1e-9);
}

// Gain staging: the drone joins after the voices' limiter, which leaves room for the drone's
// loudest peak while it sounds. Under dense, loud drum strokes the sum never reaches the last
// limiter, the one thing that could duck the drone, and nothing leaves above full scale.
TEST(AudioEngine, DrumStrokesNeverDuckTheDrone)
{
    Rhythm dense = buildMeter(8, 4);
    dense.family = "carnatic";
    dense.voice = "mridangam";
    for (Beat& beat : dense.beats) {
        beat.subs = 4;
        beat.accent = 3;
        beat.bols = std::vector<std::string>{"tha", "ki", "ta", "dhom"};
    }
    for (const std::string kind : {"tanpura", "shruti"}) {
        SCOPED_TRACE(kind);
        EngineRun run;
        run.engine().setMix(drone(kind, "pa", false));
        run.engine().startDrone();
        run.engine().play(oneBarSong(dense, 240, 0));
        auto meter = run.context().createAnalyser();
        run.engine().droneMix()->connect(*meter);
        std::vector<float> window(2048);
        double sum = 0.0;
        for (int tick = 0; tick < 200; ++tick) {
            run.run(OfflineEngine::tickSeconds);
            meter->getFloatTimeDomainData(window);
            for (const float sample : window)
                sum = std::max(sum, static_cast<double>(std::abs(sample)));
        }
        EXPECT_LE(sum, PeakLimiterNode::threshold);
        EXPECT_GT(sum, 0.4); // loud: the drums are held down, not silenced
        EXPECT_LE(peak(run.out), PeakLimiterNode::threshold);
    }
}

TEST(AudioEngine, VolumeActsOnTheMasterGainAtOnceAndNotOnTheDrone)
{
    EngineRun loud;
    EngineRun quiet;
    for (EngineRun* run : {&loud, &quiet}) {
        run->engine().setMix(drone("shruti", "ma", false));
        run->engine().startDrone();
        run->run(1.0);
    }
    quiet.engine().setMix(volume(0.2));
    quiet.run(OfflineEngine::tickSeconds);
    loud.run(OfflineEngine::tickSeconds);
    EXPECT_FLOAT_EQ(quiet.engine().masterGain()->gain().value(), 0.2f);
    quiet.run(1.0);
    loud.run(1.0);
    ASSERT_EQ(loud.out.size(), quiet.out.size());
    EXPECT_GT(peak(loud.out, loud.out.size() - static_cast<std::size_t>(testRate)), 0.05);
    for (std::size_t i = 0; i < loud.out.size(); ++i)
        ASSERT_EQ(loud.out[i], quiet.out[i]) << "frame " << i;

    // During playback the master gain takes the volume at once: the next click is quieter.
    EngineRun clicks;
    clicks.engine().play(oneBarSong(buildMeter(4, 4), 60, 0));
    const double start = clicks.engine().recent().front().time;
    clicks.run(0.5);
    clicks.engine().setMix(volume(0.1));
    clicks.run(1.0);
    const double first = peak(clicks.out, clicks.heardFrame(start), clicks.heardFrame(start + 0.2));
    const double second = peak(clicks.out, clicks.heardFrame(start + 1.0), clicks.heardFrame(start + 1.2));
    EXPECT_LT(second, first * 0.5);
}

} // namespace
