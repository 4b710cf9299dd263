#pragma once
// Equal-tempered pitch around a settable concert A: MIDI numbers, note names with octaves
// and cents. MIDI 69 is A4 and MIDI 60 is C4. Notes are always named with sharps.
// Pure functions; any thread. Frequencies are positive, in Hz.

#include "rhythm/round.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Index = pitch class, 0 = C.
inline constexpr std::array<std::string_view, 12> noteNames{"C",  "C♯", "D",  "D♯", "E",  "F",
                                                            "F♯", "G",  "G♯", "A",  "A♯", "B"};

// x rounded by the program's rule (halves up) to an int; out-of-range values stop at its ends
// and NaN gives 0.
inline int roundedInt(double x)
{
    const double rounded = roundHalfUp(x);
    return rounded == rounded ? static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0)) : 0;
}

// The pitch class of a whole number of semitones: its non-negative remainder mod 12.
int pitchClass(int semitones);

double hzToMidi(double hz, double a4 = 440);
double midiToHz(double midi, double a4 = 440);

// "G3", "F♯3", "B0", "C-1".
std::string midiName(int midi);

// 1200 × log2(f / reference): positive when f lies above the reference.
double centsBetween(double f, double reference);

struct NearestNote {
    double hz = 0;
    double midi = 0;  // fractional
    int nearest = 0;  // midi rounded
    int cents = 0;    // -50..+50
    std::string name; // noteNames entry of nearest
    int octave = 0;
};

// A pitch halfway between two notes belongs to the upper one, at -50 cents.
NearestNote nearestNote(double hz, double a4 = 440);

// A note text such as "A4", "F#3", "Eb2" or "C-1": a letter A to G, an optional "#" or "b",
// and a one-digit octave with an optional minus sign. None for any other text.
std::optional<int> parseNote(std::string_view text);

// Notes separated by single spaces ("G3 D4 A4 E5"); none if any of them is not a note.
std::optional<std::vector<int>> parseNotes(std::string_view text);
