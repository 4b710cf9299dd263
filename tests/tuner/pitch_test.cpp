/*
 * Tests the pitch helpers. They fold note numbers into twelve classes and name the nearest note
 * with its octave and cents against a chosen concert A. They also spell MIDI numbers with sharps,
 * convert between Hz and MIDI and measure cents. Text note names are parsed into MIDI numbers,
 * singly or as a space-separated list.
 */
#include "tuner/pitch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PitchClass, NegativeNumbersFoldTheRightWay)
{
    // The fold is a true modulo: -5 + 12 = 7 and -13 + 24 = 11, never a negative class.
    EXPECT_EQ(pitchClass(-5), 7);
    EXPECT_EQ(pitchClass(-12), 0);
    EXPECT_EQ(pitchClass(-13), 11);
    EXPECT_EQ(pitchClass(69), 9);
}

TEST(NearestNote, NamesNoteOctaveAndCents)
{
    struct Case {
        double hz;
        double a4;
        int nearest;
        const char* name;
        int octave;
        int cents;
    };
    // Worked rows: 100 Hz is midi 43.349, so G2 at +35 cents. 440 Hz against A = 442 is 7.85 cents
    // flat, shown as -8. 7.9 Hz is midi -0.594, so nearest -1, B-2, at +41.
    const Case cases[] = {
        {440, 440, 69, "A", 4, 0},    {440, 442, 69, "A", 4, -8},  {261.63, 440, 60, "C", 4, 0},
        {100, 440, 43, "G", 2, 35},   {27.5, 440, 21, "A", 0, 0},  {311.13, 440, 63, "D♯", 4, 0},
        {8.1758, 440, 0, "C", -1, 0}, {7.9, 440, -1, "B", -2, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const NearestNote note = nearestNote(c.hz, c.a4);
        EXPECT_EQ(note.hz, c.hz);
        EXPECT_EQ(note.nearest, c.nearest);
        EXPECT_EQ(note.name, c.name);
        EXPECT_EQ(note.octave, c.octave);
        EXPECT_EQ(note.cents, c.cents);
    }
    EXPECT_DOUBLE_EQ(nearestNote(440).midi, 69);
    EXPECT_NEAR(nearestNote(100).midi, 43.349, 0.001);
}

TEST(NearestNote, HalfwayBelongsToTheUpperNoteAtMinusFifty)
{
    // A quarter tone above A4 is midi 69.5 exactly. The tie goes to the upper note, 70 (A♯4), at
    // -50 cents rather than 69 at +50.
    const NearestNote note = nearestNote(440 * std::exp2(1.0 / 24));
    ASSERT_EQ(note.midi, 69.5);
    EXPECT_EQ(note.nearest, 70);
    EXPECT_EQ(note.name, "A♯");
    EXPECT_EQ(note.octave, 4);
    EXPECT_EQ(note.cents, -50);
}

TEST(MidiName, SharpsOnlyWithFloorOctaves)
{
    EXPECT_EQ(midiName(39), "D♯2");
    EXPECT_EQ(midiName(23), "B0");
    EXPECT_EQ(midiName(55), "G3");
    EXPECT_EQ(midiName(54), "F♯3");
    EXPECT_EQ(midiName(0), "C-1");
    // The octave is floor(midi / 12) - 1, so midi -1 lands in octave -2.
    EXPECT_EQ(midiName(-1), "B-2");
}

TEST(HzAndMidi, FollowConcertA)
{
    EXPECT_DOUBLE_EQ(hzToMidi(440), 69);
    EXPECT_DOUBLE_EQ(hzToMidi(442, 442), 69);
    EXPECT_DOUBLE_EQ(midiToHz(81), 880);
    EXPECT_DOUBLE_EQ(midiToHz(69, 415), 415);
    EXPECT_NEAR(midiToHz(60), 261.6256, 1e-4);
    EXPECT_NEAR(midiToHz(69.5), 452.893, 1e-3);
    EXPECT_NEAR(hzToMidi(midiToHz(40.3, 432), 432), 40.3, 1e-12);
}

TEST(CentsBetween, PositiveWhenAboveTheReference)
{
    EXPECT_DOUBLE_EQ(centsBetween(880, 440), 1200);
    EXPECT_DOUBLE_EQ(centsBetween(440, 880), -1200);
    EXPECT_NEAR(centsBetween(442, 440), 7.85, 0.01);
}

TEST(ParseNote, LetterAccidentalAndOctave)
{
    EXPECT_EQ(parseNote("B0"), 23);
    EXPECT_EQ(parseNote("Eb2"), 39);
    EXPECT_EQ(parseNote("F#3"), 54);
    EXPECT_EQ(parseNote("A4"), 69);
    EXPECT_EQ(parseNote("C-1"), 0);
    // Cb-1 lies a semitone under C-1, so an accidental can carry a note out of its written octave.
    EXPECT_EQ(parseNote("Cb-1"), -1);
    EXPECT_EQ(parseNote("G9"), 127);
}

TEST(ParseNote, RejectsAnythingElse)
{
    // Only an uppercase A to G, at most one ASCII # or b, and an octave from -1 to 9 pass. The ♭
    // and ♯ that names print, double accidentals, spaces and trailing text all fail.
    for (const char* text :
         {"", "H4", "a4", "A", "A#", "A10", "A4 ", " A4", "A##4", "A-", "A--1", "E♭2", "F♯3", "Bb", "A+4", "Ab4x"}) {
        EXPECT_FALSE(parseNote(text)) << text;
    }
}

TEST(ParseNotes, SplitsAtSingleSpaces)
{
    EXPECT_EQ(parseNotes("G3 D4 A4 E5"), (std::vector<int>{55, 62, 69, 76}));
    EXPECT_EQ(parseNotes("Eb2"), (std::vector<int>{39}));
    // Notes must be separated by exactly one space. Doubled or trailing spaces, any bad note, or
    // empty text reject the whole list.
    EXPECT_FALSE(parseNotes("G3  D4"));
    EXPECT_FALSE(parseNotes("G3 D4 "));
    EXPECT_FALSE(parseNotes("G3 X4 A4"));
    EXPECT_FALSE(parseNotes(""));
}

} // namespace
