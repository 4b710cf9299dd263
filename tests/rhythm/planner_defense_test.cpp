// The planner against records that break the invariants (songs can arrive from files): it must
// stay finite, never plan a beat of zero or negative length and never queue without bound.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "plan_helpers.h"

namespace {

// NaN and infinity are written into tempo, ratio and swing fields to test the planner's guards.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// what labels failure messages; breakIt changes a healthy song in place to make one broken record.
struct BrokenCase {
    std::string what;
    std::function<void(Song&)> breakIt;
};

// Turns on every feature a breakage can reach: a tabla voice with two bols a beat, two bars of 4/4
// at 120, a 7/8 section at 200 with zero bars, one count-in bar, and the trainer, gap and random
// mute.
Song healthySong()
{
    Rhythm r = buildMeter(4, 4);
    r.voice = "tabla";
    for (Beat& b : r.beats)
        b.bols = std::vector<std::string>{"Dha", "Ge"};
    Song song = makeSong(
        {makeSection(r, 120, 2), makeSection(buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group"), 200, 0)}, 1);
    song.automation.trainer.on = true;
    song.automation.gap.on = true;
    song.automation.randomMute.on = true;
    return song;
}

// Returns a reference, so the breaking lambdas change the first section's rhythm in place.
Rhythm& rhythmOf(Song& song)
{
    return song.sections[0].rhythm;
}

const std::vector<BrokenCase>& brokenCases()
{
    // Built once as a function-local static and shared by both broken-record tests; each lambda
    // changes only the song it is given, so running a case again is harmless.
    static const std::vector<BrokenCase> cases = {
        {"no beats",
         [](Song& s) {
             rhythmOf(s).beats.clear();
             s.sections[1].rhythm.beats.clear();
         }},
        {"units 0",
         [](Song& s) {
             for (Beat& b : rhythmOf(s).beats)
                 b.units = 0;
         }},
        {"units negative", [](Song& s) { rhythmOf(s).beats[1].units = -5; }},
        {"units huge", [](Song& s) { rhythmOf(s).beats[0].units = std::numeric_limits<int>::max(); }},
        {"bpm 0",
         [](Song& s) {
             for (Section& x : s.sections)
                 x.bpm = 0;
         }},
        {"bpm negative",
         [](Song& s) {
             for (Section& x : s.sections)
                 x.bpm = -120;
         }},
        {"bpm NaN",
         [](Song& s) {
             for (Section& x : s.sections)
                 x.bpm = kNaN;
         }},
        {"bpm infinite",
         [](Song& s) {
             for (Section& x : s.sections)
                 x.bpm = kInf;
         }},
        {"bpm tiny",
         [](Song& s) {
             for (Section& x : s.sections)
                 x.bpm = 1e-300;
         }},
        {"bpmEnd NaN", [](Song& s) { s.sections[0].bpmEnd = kNaN; }},
        {"bpmEnd 0",
         [](Song& s) {
             // With a bpmEnd of 0 over three bars, the tempo heads toward zero within a finite
             // section.
             s.sections[0].bpmEnd = 0.0;
             s.sections[0].bars = 3;
         }},
        {"bars negative", [](Song& s) { s.sections[0].bars = -3; }},
        {"subs 0",
         [](Song& s) {
             for (Beat& b : rhythmOf(s).beats)
                 b.subs = 0;
         }},
        {"subs absurd",
         [](Song& s) {
             for (Beat& b : rhythmOf(s).beats)
                 b.subs = 1000000000;
         }},
        {"subs negative", [](Song& s) { rhythmOf(s).beats[0].subs = -7; }},
        {"accents out of range",
         [](Song& s) {
             rhythmOf(s).beats[0].accent = 99;
             rhythmOf(s).beats[1].accent = -4;
             rhythmOf(s).beats[1].subs = 3;
             rhythmOf(s).beats[1].subAccents = std::vector<int>{7, 8, -9};
         }},
        {"many bols", [](Song& s) { rhythmOf(s).beats[0].bols = std::vector<std::string>(1000000, "Na"); }},
        {"empty bols", [](Song& s) { rhythmOf(s).beats[0].bols = std::vector<std::string>{}; }},
        {"poly huge",
         [](Song& s) {
             // The very large and the negative counts below, as well as the huge, tiny and
             // non-finite ratios, probe the bounds on extra layers.
             rhythmOf(s).poly = Polyrhythm{"poly", true, 2000000000, 0.7};
         }},
        {"poly negative",
         [](Song& s) {
             rhythmOf(s).poly = Polyrhythm{"poly", true, -3, 0.7};
         }},
        {"layer ratio huge",
         [](Song& s) {
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"Dha", "-"}, 1e12, 0.9};
         }},
        {"layer ratio tiny",
         [](Song& s) {
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"Dha"}, 1e-300, 0.9};
         }},
        {"layer ratio NaN",
         [](Song& s) {
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"Dha"}, kNaN, 0.9};
         }},
        {"layer ratio infinite",
         [](Song& s) {
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"Dha"}, kInf, 0.9};
         }},
        {"layer ratio negative",
         [](Song& s) {
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"Dha"}, -2, 0.9};
         }},
        {"layer all rests",
         [](Song& s) {
             // A layer of only "-" entries is, by its case name, all rests.
             rhythmOf(s).bolLayer = BolLayer{"bols", true, {"-", "-"}, 4, 0.9};
         }},
        {"swing absurd",
         [](Song& s) {
             // The beats are given more than one sub alongside the bad swing value, so there are
             // subdivisions for the swing to act on.
             rhythmOf(s).swing = 40;
             for (Beat& b : rhythmOf(s).beats)
                 b.subs = 2;
         }},
        {"swing NaN",
         [](Song& s) {
             rhythmOf(s).swing = kNaN;
             for (Beat& b : rhythmOf(s).beats)
                 b.subs = 4;
         }},
        {"count-in absurd", [](Song& s) { s.countInBars = 1000000000; }},
        {"count-in negative", [](Song& s) { s.countInBars = -3; }},
        {"trainer every 0 bars", [](Song& s) { s.automation.trainer.everyBars = 0; }},
        {"trainer every -2 bars", [](Song& s) { s.automation.trainer.everyBars = -2; }},
        {"trainer step NaN",
         [](Song& s) {
             s.automation.trainer.stepBpm = kNaN;
             s.automation.trainer.everyBars = 1;
         }},
        {"trainer falls hard",
         [](Song& s) {
             s.automation.trainer.stepBpm = -1e9;
             s.automation.trainer.everyBars = 1;
         }},
        {"trainer rises without a ceiling",
         [](Song& s) {
             s.automation.trainer.stepBpm = 1e9;
             s.automation.trainer.maxBpm = kInf;
             s.automation.trainer.everyBars = 1;
         }},
        {"gap negative",
         [](Song& s) {
             s.automation.gap.playBars = -3;
             s.automation.gap.muteBars = -4;
         }},
        {"gap overflow",
         [](Song& s) { s.automation.gap.playBars = s.automation.gap.muteBars = std::numeric_limits<int>::max(); }},
        {"random percent NaN", [](Song& s) { s.automation.randomMute.percent = kNaN; }},
        {"everything open and looping",
         [](Song& s) {
             s.loop = true;
             for (Section& x : s.sections)
                 x.bars = 0;
         }},
    };
    return cases;
}

// Draws events and checks: every beat (or count) starts strictly after the previous one, no
// event goes back in time, times are finite and the queue never holds more than one beat's
// bounded events.
void expectSafe(Planner& planner, const std::string& what, std::size_t events = 3000)
{
    double lastBeat = -kInf, last = -kInf;
    std::size_t beats = 0;
    for (std::size_t i = 0; i < events; ++i) {
        const PlayEvent* peeked = planner.peek();
        if (!peeked)
            break;
        ASSERT_LE(planner.queued(), 5000u) << what;
        const auto event = planner.next();
        ASSERT_TRUE(event) << what;
        ASSERT_TRUE(std::isfinite(event->time)) << what;
        ASSERT_GE(event->time, last) << what << " event " << i;
        ASSERT_TRUE(std::isfinite(event->bpm) && event->bpm >= Planner::kMinBpm && event->bpm <= Planner::kMaxBpm)
            << what;
        ASSERT_GE(event->accent, 0) << what;
        ASSERT_LE(event->accent, 3) << what;
        last = event->time;
        if (event->kind == EventKind::Beat || event->kind == EventKind::Count) {
            ASSERT_GT(event->time, lastBeat) << what << " beat " << beats;
            lastBeat = event->time;
            ++beats;
        }
    }
    EXPECT_GT(beats, 0u) << what;
}

// Each case starts from a fresh healthy song, because breakIt changes the song it is given.
TEST(PlannerDefense, BrokenRecordsStayFiniteAndBounded)
{
    for (const BrokenCase& c : brokenCases()) {
        Song song = healthySong();
        c.breakIt(song);
        Planner planner(song, 3.0, 99);
        expectSafe(planner, c.what);
    }
}

// The song is broken after 37 events, so setSong must take in a bad record while earlier beats may
// still be queued. jumpTo(0) then replans from the first section of the broken record.
TEST(PlannerDefense, BrokenRecordsArrivingMidPlayAreSafeToo)
{
    for (const BrokenCase& c : brokenCases()) {
        Song song = healthySong();
        Planner planner(song, 3.0, 99);
        take(planner, 37);
        c.breakIt(song);
        planner.setSong(song);
        expectSafe(planner, c.what + " (replaced)");
        planner.jumpTo(0);
        expectSafe(planner, c.what + " (after a jump)");
    }
}

TEST(PlannerDefense, OddStartSectionsAndEmptyReplacements)
{
    // A start section below zero and one past the last section must both still plan beats.
    Planner negative(healthySong(), 0, 7, -5);
    expectSafe(negative, "start section -5");
    Planner beyond(healthySong(), 0, 7, 99);
    expectSafe(beyond, "start section 99");

    // After setSong with no sections, events already queued may still come out; once they are
    // drained, next returns empty and done reports true.
    Planner emptied(healthySong(), 0);
    take(emptied, 3);
    emptied.setSong(makeSong({}));
    take(emptied, 10); // the queued beat's events may still come; then nothing
    EXPECT_FALSE(emptied.next());
    EXPECT_TRUE(emptied.done());
}

// Starting at 60 bpm with a trainer that lowers the tempo, 40 events are enough to reach the
// floor. The second check pins that floor at 10, so the clamp is tested against a known number.
TEST(PlannerDefense, TheFallingTrainerStopsAtItsFloor)
{
    Song song = liveSong(buildMeter(4, 4), 60);
    song.automation.trainer = TempoTrainer{true, -20, 1, 200};
    Planner planner(song, 0);
    double lastBpm = 0;
    for (const PlayEvent& e : take(planner, 40))
        lastBpm = e.bpm;
    EXPECT_EQ(lastBpm, Planner::kMinBpm);
    EXPECT_EQ(Planner::kMinBpm, 10);
}

} // namespace
