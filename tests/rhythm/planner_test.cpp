/*
 * Tests the Planner, which turns a Song into a time-ordered stream of PlayEvents that are read
 * with next() or looked at ahead with peek(). take() from the helpers collects up to n events and
 * stops early once the planner is done, and only() keeps the events of one kind. Each test builds
 * a song from sections with makeSong, makeSection and buildMeter, or wraps one rhythm with
 * liveSong. It starts the planner at kStart and checks event kinds, offsets in seconds, accents,
 * tempi and mute flags. The later tests change a running planner with jumpTo and setSong and check
 * how the queue, the bar counter and the timing carry over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plan_helpers.h"
#include "rhythm/subdivision.h"

namespace {

// Start time given to every planner; expectTimes and the other checks subtract it, so expected
// values are offsets in seconds from the start.
constexpr double kStart = 100.0;

std::vector<int> accentsOf(const std::vector<PlayEvent>& events)
{
    std::vector<int> out;
    for (const PlayEvent& e : events)
        out.push_back(e.accent);
    return out;
}

// Asserts the sizes first so the loop never indexes past events; each failure is tagged with its
// index i, and the 1e-9 tolerance absorbs sums of fractional beat lengths.
void expectTimes(const std::vector<PlayEvent>& events, const std::vector<double>& expected)
{
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(events[i].time - kStart, expected[i], 1e-9) << i;
}

TEST(Planner, CountInBarThenTheFirstBeat)
{
    // The trailing 1 gives one count-in bar: at 120 bpm each count lasts 60 / 120 = 0.5 s, so the
    // four counts sit at 0, 0.5, 1 and 1.5 and the first Beat at 4 × 0.5 = 2 s.
    Planner planner(makeSong({makeSection(buildMeter(4, 4), 120, 2)}, 1), kStart);
    const auto events = take(planner, 5);
    const auto counts = std::vector<PlayEvent>(events.begin(), events.begin() + 4);
    for (const PlayEvent& e : counts) {
        EXPECT_EQ(e.kind, EventKind::Count);
        // Count events lie outside the song, so section and songBar are -1 while bar and sub stay
        // 0.
        EXPECT_EQ(e.section, -1);
        EXPECT_EQ(e.songBar, -1);
        EXPECT_EQ(e.bar, 0);
        EXPECT_EQ(e.sub, 0);
        EXPECT_FALSE(e.muted);
    }
    expectTimes(counts, {0, 0.5, 1, 1.5});
    // The count-in accents its first click with 3 and the rest with 2.
    EXPECT_EQ(accentsOf(counts), (std::vector<int>{3, 2, 2, 2}));
    EXPECT_EQ(events[4].kind, EventKind::Beat);
    EXPECT_EQ(events[4].section, 0);
    EXPECT_EQ(events[4].songBar, 0);
    EXPECT_NEAR(events[4].time, kStart + 2, 1e-12);
}

TEST(Planner, RampChangesTempoAtBeatBoundariesAndTheCountInDoesNotRamp)
{
    // 90 to 60 over 2 bars of 3/4 is 6 beats, so the tempo falls by 30 / 6 = 5 per beat: 90, 85,
    // ..., 65, and 60 itself is never played.
    Planner planner(makeSong({makeSection(buildMeter(3, 4), 90, 2, 60.0)}, 1), kStart);
    const auto events = take(planner, 1000);
    std::vector<double> counts, beats;
    for (const PlayEvent& e : events)
        (e.kind == EventKind::Count ? counts : beats).push_back(e.bpm);
    // The three counts of the 3/4 count-in all stay at the section's start tempo.
    EXPECT_EQ(counts, (std::vector<double>{90, 90, 90}));
    ASSERT_EQ(beats.size(), 6u);
    const std::vector<double> expected = {90, 85, 80, 75, 70, 65};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(beats[i], expected[i], 1e-9);
    // Each beat lasts 60 / its tempo.
    EXPECT_NEAR(events[4].time - events[3].time, 60.0 / 90, 1e-9);
    // events[3] is the first Beat after three counts; once the section is exhausted,
    // planner.time() sits at the end of the sixth beat, so the gap is the sum of the six beat
    // lengths.
    EXPECT_NEAR(planner.time() - events[3].time, 60.0 / 90 + 60.0 / 85 + 60.0 / 80 + 60.0 / 75 + 60.0 / 70 + 60.0 / 65,
                1e-9);
}

TEST(Planner, StartingAtALaterSectionCountsInWithItsRhythmAndTempo)
{
    Song song = makeSong({makeSection(buildMeter(4, 4), 100, 1), makeSection(buildMeter(3, 4), 150, 2)}, 1);
    // The third argument is the seed and the fourth the start section, so section 0 never plays:
    // the count-in uses section 1's three beats at 150, then its two bars give six beats before
    // done().
    Planner planner(song, kStart, 7, 1);
    const auto events = take(planner, 1000);
    const auto counts = only(events, EventKind::Count);
    ASSERT_EQ(counts.size(), 3u);
    for (const PlayEvent& e : counts)
        EXPECT_EQ(e.bpm, 150);
    const auto beats = only(events, EventKind::Beat);
    ASSERT_EQ(beats.size(), 6u);
    for (const PlayEvent& e : beats)
        EXPECT_EQ(e.section, 1);
    EXPECT_TRUE(planner.done());
}

TEST(Planner, PolyrhythmOfThreeOverFourFour)
{
    Rhythm r = buildMeter(4, 4);
    r.poly = Polyrhythm{"poly", true, 3, 0.7};
    Planner planner(makeSong({makeSection(r, 60, 1)}), kStart);
    const auto events = take(planner, 1000);
    const auto poly = only(events, EventKind::Poly);
    // Three clicks per bar over a 4 s bar of 4/4 at 60 fall at 0, 4/3 and 8/3 s; the click at 8/3
    // ≈ 2.67 s lies inside beat 2 (2 to 3 s), hence beat 2 and sub 2.
    expectTimes(poly, {0, 4.0 / 3, 8.0 / 3});
    EXPECT_EQ(accentsOf(poly), (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(poly[0].sub, 0);
    EXPECT_EQ(poly[2].sub, 2);
    EXPECT_EQ(poly[2].beat, 2);
    // The first click shares the instant of the beat and comes after it.
    EXPECT_EQ(events[0].kind, EventKind::Beat);
    EXPECT_EQ(events[1].kind, EventKind::Poly);
}

TEST(Planner, PolyrhythmOfTwoOverSevenEightByGroups)
{
    Rhythm r = buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group");
    r.poly = Polyrhythm{"poly", true, 2, 0.7};
    Planner planner(makeSong({makeSection(r, 120, 2)}), kStart);
    const auto poly = only(take(planner, 1000), EventKind::Poly);
    // At 120 each eighth lasts 0.5 s, so a 7/8 bar lasts 3.5 s and two clicks per bar come every
    // 1.75 s; the click at 1.75 s lies in the second group (1.0 to 2.0 s), hence beat 1, and the
    // one at 3.5 s opens bar 1.
    expectTimes(poly, {0, 1.75, 3.5, 5.25});
    EXPECT_EQ(poly[1].beat, 1);
    EXPECT_EQ(poly[2].sub, 0); // restarts with the bar
}

// Builds a single-beat 1/4 rhythm whose beat carries the given subdivision count and syllables;
// the voice decides whether the syllables are played, as the click test shows.
Rhythm oneBeat(int subs, std::vector<std::string> bols, const std::string& voice = "tabla")
{
    Rhythm r = buildMeter(1, 4);
    r.beats[0].subs = subs;
    r.beats[0].bols = bols;
    r.voice = voice;
    return r;
}

TEST(Planner, BeatSyllablesRideOnSubdivisionsOrGetTheirOwnEvents)
{
    {
        // One subdivision and two syllables at 60: Dha rides the beat at 0, and Ge, with no
        // subdivision at 0.5 s, gets its own Bol event with accent 1 and sub -1.
        Planner planner(makeSong({makeSection(oneBeat(1, {"Dha", "Ge"}), 60, 1)}), kStart);
        const auto events = take(planner, 100);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, EventKind::Beat);
        EXPECT_EQ(events[0].bol, "Dha");
        EXPECT_EQ(events[1].kind, EventKind::Bol);
        EXPECT_EQ(events[1].bol, "Ge");
        EXPECT_EQ(events[1].accent, 1);
        EXPECT_EQ(events[1].sub, -1);
        EXPECT_NEAR(events[1].time - kStart, 0.5, 1e-12);
    }
    {
        // Four subdivisions at 0, 0.25, 0.5 and 0.75 s: the two syllables land on subdivisions 0
        // and 2, so no separate Bol event is needed.
        Planner planner(makeSong({makeSection(oneBeat(4, {"Ta", "Ka"}), 60, 1)}), kStart);
        const auto events = take(planner, 100);
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].bol, "Ta");
        EXPECT_FALSE(events[1].bol);
        EXPECT_EQ(events[2].bol, "Ka");
        EXPECT_FALSE(events[3].bol);
        EXPECT_EQ(only(events, EventKind::Bol).size(), 0u);
    }
    {
        // Three subdivisions at 0, 1/3 and 2/3 s: the second syllable at 0.5 s matches none of
        // them, so it becomes a Bol event between two Sub events.
        Planner planner(makeSong({makeSection(oneBeat(3, {"Ta", "Ka"}), 60, 1)}), kStart);
        const auto events = take(planner, 100);
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].bol, "Ta");
        EXPECT_EQ(events[1].kind, EventKind::Sub);
        EXPECT_EQ(events[2].kind, EventKind::Bol); // between subdivisions 1 and 2
        EXPECT_EQ(events[2].bol, "Ka");
        EXPECT_NEAR(events[2].time - kStart, 0.5, 1e-12);
        EXPECT_EQ(events[3].kind, EventKind::Sub);
    }
}

TEST(Planner, AClickVoiceNeverCarriesSyllables)
{
    // Two bars of one beat with three subdivisions give 2 × 3 = 6 events; with the click voice
    // none of the four syllables is attached or added as a Bol event.
    Planner planner(makeSong({makeSection(oneBeat(3, {"Ta", "Ka", "Dhi", "Mi"}, "click"), 60, 2)}), kStart);
    const auto events = take(planner, 100);
    EXPECT_EQ(events.size(), 6u);
    for (const PlayEvent& e : events) {
        EXPECT_FALSE(e.bol);
        EXPECT_NE(e.kind, EventKind::Bol);
    }
}

TEST(Planner, SwingDelaysTheOffBeatSubdivision)
{
    // The 8s row swings 0.33, so at 60 bpm the off-beat eighth moves from 0.5 s to (1 + 0.33) / 2
    // = 0.665 s within each beat.
    const Rhythm r = applySubdivision(buildMeter(2, 4), *findSubdivision("8s"));
    Planner planner(makeSong({makeSection(r, 60, 1)}), kStart);
    expectTimes(take(planner, 100), {0, 0.665, 1, 1.665});
}

TEST(Planner, BolLayerFlowsAcrossBarsAndRestartsWithTheSection)
{
    Rhythm r = buildMeter(4, 4);
    // The syllables come 1.5 per beat, so at 60 bpm they are 2/3 s apart and a 4 s bar holds six;
    // the index runs on across the bars of one section.
    r.bolLayer = BolLayer{"bols", true, {"Dha", "Dhin", "-", "Na"}, 1.5, 0.9};
    Planner planner(makeSong({makeSection(r, 60, 2), makeSection(r, 60, 1)}), kStart);
    const auto events = take(planner, 1000);
    std::vector<std::int64_t> bar0, bar1, next;
    for (const PlayEvent& e : only(events, EventKind::Bol)) {
        // Section 1 starts after two 4 s bars, hence the 8 s offset, and its sub index restarts at
        // 0.
        EXPECT_NEAR(e.time - kStart, (e.section == 0 ? 0 : 8) + e.sub * 2.0 / 3, 1e-9);
        EXPECT_EQ(e.accent, e.sub % 4 == 0 ? 3 : 1) << e.sub;
        EXPECT_EQ(*e.bol, (std::vector<std::string>{"Dha", "Dhin", "-", "Na"}[e.sub % 4]));
        (e.section == 1 ? next : e.bar == 0 ? bar0 : bar1).push_back(e.sub);
    }
    // Indices 2, 6 and 10 land on the "-" entry (index % 4 == 2) and yield no event, so bar 0
    // keeps 0, 1, 3, 4, 5 and bar 1 keeps 7, 8, 9, 11.
    EXPECT_EQ(bar0, (std::vector<std::int64_t>{0, 1, 3, 4, 5}));
    EXPECT_EQ(bar1, (std::vector<std::int64_t>{7, 8, 9, 11}));
    EXPECT_EQ(next, (std::vector<std::int64_t>{0, 1, 3, 4, 5}));
}

// Records the tempo of each bar's first Beat, skipping Count events, until the wanted number of
// bars is reached or the planner runs out.
std::vector<double> tempoPerBar(Planner& planner, int bars)
{
    std::vector<double> tempi;
    while (static_cast<int>(tempi.size()) < bars) {
        auto e = planner.next();
        if (!e)
            break;
        if (e->kind == EventKind::Beat && e->beat == 0)
            tempi.push_back(e->bpm);
    }
    return tempi;
}

TEST(Planner, TempoTrainerStepsUpToItsCeiling)
{
    struct Case {
        double step, ceiling;
        std::vector<double> expected;
    };
    // Each case steps every 2 bars from 100: +4 reaches 110 and is capped there; a ceiling of 90
    // below the start leaves 100 instead of lowering it; -20 falls until the floor turns 20 - 20
    // into 10 rather than 0.
    const std::vector<Case> cases = {
        {4, 110, {100, 100, 104, 104, 108, 108, 110, 110, 110, 110}},
        {4, 90, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {-20, 200, {100, 100, 80, 80, 60, 60, 40, 40, 20, 20, 10, 10, 10, 10}}, // the floor: 10
    };
    for (const Case& c : cases) {
        Song song = liveSong(buildMeter(4, 4), 100);
        song.automation.trainer = TempoTrainer{true, c.step, 2, c.ceiling};
        Planner planner(song, kStart);
        EXPECT_EQ(tempoPerBar(planner, static_cast<int>(c.expected.size())), c.expected) << c.step << " " << c.ceiling;
    }
}

TEST(Planner, TrainerKeepsCountingAcrossSectionsAndActsOnTheRamp)
{
    Song song = makeSong({makeSection(buildMeter(2, 4), 100, 2), makeSection(buildMeter(2, 4), 100, 2, 120.0)});
    song.automation.trainer = TempoTrainer{true, 10, 1, 600};
    Planner planner(song, kStart);
    std::vector<double> beats;
    for (const PlayEvent& e : only(take(planner, 1000), EventKind::Beat))
        beats.push_back(e.bpm);
    // The trainer adds 10 per bar while section 1 ramps 100 to 120 over 4 beats, 5 per beat; so
    // section 1's beats are 100 + 20, 105 + 20, 110 + 30 and 115 + 30.
    EXPECT_EQ(beats, (std::vector<double>{100, 100, 110, 110, 120, 125, 140, 145}));
}

TEST(Planner, GapTrainerSilencesEveryFourthBarAfterTheCountIn)
{
    // Zero bars make the section open-ended, and the trailing 1 adds a count-in bar; 18 events of
    // 2/4 are that bar plus song bars 0 to 7.
    Song song = makeSong({makeSection(buildMeter(2, 4), 120, 0)}, 1);
    song.automation.gap = GapTrainer{true, 3, 1};
    Planner planner(song, kStart);
    std::vector<bool> mutedBars;
    std::vector<int> barOf;
    for (const PlayEvent& e : take(planner, 18)) {
        if (e.beat != 0) {
            EXPECT_EQ(e.muted, mutedBars.back()); // the whole bar alike
            continue;
        }
        mutedBars.push_back(e.muted);
        barOf.push_back(e.songBar);
    }
    EXPECT_EQ(barOf, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
    // With three bars played and one silenced, songBars 3 and 7 are muted; the count-in is neither
    // muted nor counted.
    EXPECT_EQ(mutedBars, (std::vector<bool>{false, false, false, false, true, false, false, false, true}));
}

TEST(Planner, RandomSilentBeatsSpareTheOneAndTheCountInAndRepeatWithTheSeed)
{
    // Sixteenths give each beat three Sub events, which the second half of the test checks against
    // their beat's mute flag.
    Song song = makeSong({makeSection(applySubdivision(buildMeter(4, 4), *findSubdivision("16")), 120, 0)}, 2);
    song.automation.randomMute = RandomMute{true, 50};
    auto silenced = [&](std::int64_t seed) {
        Planner planner(song, kStart, seed);
        std::vector<std::pair<int, int>> beats;
        for (const PlayEvent& e : take(planner, 2000)) {
            if (e.kind == EventKind::Count || (e.kind == EventKind::Beat && e.beat == 0)) {
                EXPECT_FALSE(e.muted);
            }
            if (e.kind == EventKind::Beat && e.muted)
                beats.emplace_back(e.songBar, e.beat);
        }
        return beats;
    };
    const auto first = silenced(12345);
    // The same seed must give the same muted (songBar, beat) pairs, and another seed a different
    // list.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, silenced(12345));
    EXPECT_NE(first, silenced(54321));
    // A silent beat silences its subdivisions too.
    Planner planner(song, kStart, 12345);
    bool beatMuted = false;
    // beatMuted holds the flag of the latest Beat, and each Sub that follows must match it.
    for (const PlayEvent& e : take(planner, 500)) {
        if (e.kind == EventKind::Beat)
            beatMuted = e.muted;
        if (e.kind == EventKind::Sub) {
            EXPECT_EQ(e.muted, beatMuted);
        }
    }
}

TEST(Planner, JumpOutsideTheSongChangesNothing)
{
    Song song = makeSong({makeSection(buildMeter(4, 4), 120, 2), makeSection(buildMeter(3, 4), 120, 2)});
    // Both planners take the same three events; b then jumps to -1 and to 2, neither a section of
    // this two-section song, and the rest of both streams must match event by event.
    Planner a(song, kStart), b(song, kStart);
    take(a, 3);
    take(b, 3);
    b.jumpTo(-1);
    b.jumpTo(2);
    const auto restA = take(a, 1000), restB = take(b, 1000);
    ASSERT_EQ(restA.size(), restB.size());
    for (std::size_t i = 0; i < restA.size(); ++i) {
        EXPECT_EQ(restA[i].time, restB[i].time);
        EXPECT_EQ(restA[i].section, restB[i].section);
    }
}

TEST(Planner, JumpDropsTheQueueAndContinuesWhereTheLastBeatEnds)
{
    Rhythm r = applySubdivision(buildMeter(4, 4), *findSubdivision("16"));
    // Four count-in beats at 60 last 4 s and the first beat 1 s, so the jumped-to 3/4 bar starts
    // at 5 s; the gap trainer of one played and one muted bar shows the bar counter carrying over
    // jumps.
    Song song = makeSong({makeSection(r, 60, 4), makeSection(buildMeter(3, 4), 60, 1)}, 1);
    song.automation.gap = GapTrainer{true, 1, 1};
    Planner planner(song, kStart);
    take(planner, 5); // into the first beat of section 0: three of its subdivisions are queued
    EXPECT_EQ(planner.queued(), 3u);
    planner.jumpTo(1);
    EXPECT_EQ(planner.queued(), 0u);
    const auto events = take(planner, 1000);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].section, 1);
    EXPECT_EQ(events[0].bar, 0);
    EXPECT_NEAR(events[0].time - kStart, 5, 1e-9); // after 4 count-in beats and one beat
    EXPECT_EQ(events[0].songBar, 0);               // the bar counter runs on
    EXPECT_TRUE(planner.done());
    // A jump revives a finished planner, and the gap trainer keeps counting.
    planner.jumpTo(1);
    const auto again = take(planner, 1000);
    ASSERT_EQ(again.size(), 3u);
    // The second run is songBar 1, the muted half of the one-on, one-off cycle.
    EXPECT_EQ(again[0].songBar, 1);
    EXPECT_TRUE(again[0].muted);
}

TEST(Planner, AJumpTakesThePlaceOfABeatPlannedButNotYetTaken)
{
    // The engine looks at the next event before its time has come: that plans the beat, and a
    // jump then must not leave the beat out, or a whole beat falls silent.
    Song song = makeSong({makeSection(buildMeter(4, 4), 60, 2), makeSection(buildMeter(3, 4), 60, 1)}, 0);
    Planner planner(song, kStart);
    take(planner, 4); // the whole first bar
    ASSERT_NE(planner.peek(), nullptr);
    EXPECT_NEAR(planner.peek()->time - kStart, 4, 1e-9);
    planner.jumpTo(1);
    const auto events = take(planner, 100);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].section, 1);
    EXPECT_NEAR(events[0].time - kStart, 4, 1e-9);
    // The bar after the finished first bar is songBar 1, although it comes from section 1.
    EXPECT_EQ(events[0].songBar, 1);
}

TEST(Planner, JumpDuringTheCountInEndsIt)
{
    // Two count-in bars at 120; after two counts the jump skips the rest of the count-in and plays
    // section 1's single 2/4 bar.
    Planner planner(makeSong({makeSection(buildMeter(4, 4), 120, 1), makeSection(buildMeter(2, 4), 120, 1)}, 2),
                    kStart);
    take(planner, 2);
    planner.jumpTo(1);
    const auto events = take(planner, 100);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, EventKind::Beat);
    EXPECT_EQ(events[0].section, 1);
    EXPECT_EQ(events[0].songBar, -2); // the counter is not reset by a jump
}

TEST(Planner, LoopingGoesBackToSectionZeroNotTheStartSection)
{
    Song song = makeSong({makeSection(buildMeter(1, 4), 60, 1), makeSection(buildMeter(1, 4), 60, 1),
                          makeSection(buildMeter(1, 4), 60, 1)});
    song.loop = true;
    // Starting at section 1 with loop on, the one-beat sections play 1 and 2, then wrap to 0, and
    // the planner never finishes.
    Planner planner(song, kStart, 7, 1);
    std::vector<int> sections;
    for (const PlayEvent& e : take(planner, 7))
        sections.push_back(e.section);
    EXPECT_EQ(sections, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_FALSE(planner.done());
}

TEST(Planner, ReplacingTheSongWithAShorterBarContinuesAtItsFirstBeatWithoutANewBar)
{
    Planner planner(liveSong(buildMeter(7, 4), 120), kStart);
    take(planner, 5); // beats 0..4 of bar 0; beat 5 is next
    EXPECT_EQ(planner.beat(), 5);
    Song shorter = liveSong(buildMeter(3, 4), 60);
    planner.setSong(shorter);
    // Five beats of 7/4 at 120 take 2.5 s; beat 5 does not exist in the 3/4 bar, so the new song
    // restarts at beat 0 of the same bar at 2.5 s, and after its three beats events[3] opens
    // songBar 1.
    const auto events = take(planner, 4);
    EXPECT_EQ(events[0].beat, 0);
    EXPECT_EQ(events[0].bar, 0);
    EXPECT_EQ(events[0].songBar, 0);
    EXPECT_EQ(events[0].bpm, 60);
    EXPECT_NEAR(events[0].time - kStart, 2.5, 1e-12);
    EXPECT_EQ(events[3].beat, 0);
    EXPECT_EQ(events[3].songBar, 1);
}

TEST(Planner, ReplacingTheSongKeepsQueuedEventsAndAppliesFromTheNextBeat)
{
    // At 60 with sixteenths, taking beat 0 queues its Subs at 0.25, 0.5 and 0.75 s; these survive
    // setSong, beat 1 at 1.0 s already runs at 120, and beat 2 follows 60 / 120 = 0.5 s later at
    // 1.5 s.
    Planner planner(liveSong(applySubdivision(buildMeter(4, 4), *findSubdivision("16")), 60), kStart);
    take(planner, 1);
    planner.setSong(liveSong(buildMeter(4, 4), 120));
    const auto events = take(planner, 4);
    expectTimes(events, {0.25, 0.5, 0.75, 1.0}); // three queued subdivisions, then beat 1 at 120
    EXPECT_EQ(events[3].bpm, 120);
    EXPECT_NEAR(take(planner, 1)[0].time - kStart, 1.5, 1e-12);
}

TEST(Planner, ShorteningTheSongDuringTheCountInStartsAtItsLastSection)
{
    Song song = makeSong({makeSection(buildMeter(4, 4), 120, 1), makeSection(buildMeter(4, 4), 120, 1),
                          makeSection(buildMeter(3, 4), 90, 1)},
                         1);
    // Starts at section 2, a 3/4 bar at 90, and takes one count before the song loses that
    // section.
    Planner planner(song, kStart, 7, 2);
    take(planner, 1);
    song.sections.resize(2);
    // Section 2 no longer exists, so the planner falls back to the last one, section 1, and its
    // 4/4 count-in leaves three counts after the one already played.
    planner.setSong(song);
    const auto events = take(planner, 100);
    // The rest of the count-in plays with the last remaining section's 4/4 at 120.
    EXPECT_EQ(only(events, EventKind::Count).size(), 3u);
    EXPECT_EQ(events[0].bpm, 120);
    const auto beats = only(events, EventKind::Beat);
    ASSERT_EQ(beats.size(), 4u);
    EXPECT_EQ(beats[0].section, 1);
}

TEST(Planner, QueueHoldsOneBeatAtATimeAndPeekMatchesNext)
{
    Rhythm r = applySubdivision(buildMeter(4, 4), *findSubdivision("9"));
    r.poly = Polyrhythm{"poly", true, 17, 0.7};
    Planner planner(liveSong(r, 200), kStart);
    double last = -1;
    for (int i = 0; i < 5000; ++i) {
        const PlayEvent* peeked = planner.peek();
        ASSERT_NE(peeked, nullptr);
        const PlayEvent copy = *peeked;
        // At most one beat's nine subdivision events plus the poly clicks inside one beat, which
        // for 17 clicks over 4 beats is ceil(17 / 4) = 5.
        EXPECT_LE(planner.queued(), 9u + 5u);
        const auto event = planner.next();
        ASSERT_TRUE(event);
        // peek() shows the event next() will return, so the copy must match it in time and kind,
        // and times never go backwards.
        EXPECT_EQ(event->time, copy.time);
        EXPECT_EQ(event->kind, copy.kind);
        EXPECT_GE(event->time, last);
        last = event->time;
    }
}

TEST(Planner, ASongWithoutSectionsIsDoneAtOnce)
{
    // With no sections the planner is done at once, peek gives nullptr, and jumpTo(0) finds no
    // section to resume with.
    Planner planner(makeSong({}, 2), kStart);
    EXPECT_TRUE(planner.done());
    EXPECT_FALSE(planner.next());
    EXPECT_EQ(planner.peek(), nullptr);
    planner.jumpTo(0);
    EXPECT_FALSE(planner.next());
}

} // namespace
