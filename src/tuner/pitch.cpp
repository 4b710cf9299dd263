/*
 * Converts between Hz and MIDI numbers around a given A4, names MIDI numbers with octaves, and
 * parses note text back to MIDI numbers; naming and nearestNote share pitchClass and octaveOf.
 */
#include "tuner/pitch.h"

#include <cmath>

int pitchClass(int semitones)
{
    // % keeps the dividend's sign: -1 % 12 is -1, and adding 12 then taking % again gives 11.
    return (semitones % 12 + 12) % 12;
}

double hzToMidi(double hz, double a4)
{
    return 69 + 12 * std::log2(hz / a4);
}

double midiToHz(double midi, double a4)
{
    return a4 * std::exp2((midi - 69) / 12);
}

namespace {

int octaveOf(int midi)
{
    // Taking off the pitch class first makes the division exact for negatives: MIDI 0 gives -1
    // (C-1), MIDI -1 gives (-1 - 11) / 12 - 1 = -2.
    return (midi - pitchClass(midi)) / 12 - 1;
}

} // namespace

std::string midiName(int midi)
{
    return std::string(noteNames[pitchClass(midi)]) + std::to_string(octaveOf(midi));
}

double centsBetween(double f, double reference)
{
    return 1200 * std::log2(f / reference);
}

NearestNote nearestNote(double hz, double a4)
{
    NearestNote note;
    note.hz = hz;
    note.midi = hzToMidi(hz, a4);
    note.nearest = roundedInt(note.midi);
    // Example: 445 Hz at A4 = 440 is MIDI 69.196, nearest 69, cents 20.
    note.cents = roundedInt((note.midi - note.nearest) * 100);
    note.name = noteNames[pitchClass(note.nearest)];
    note.octave = octaveOf(note.nearest);
    return note;
}

std::optional<int> parseNote(std::string_view text)
{
    static constexpr std::string_view letters = "CDEFGAB";
    static constexpr std::array<int, 7> letterValues{0, 2, 4, 5, 7, 9, 11};
    if (text.empty())
        return std::nullopt;
    const auto letter = letters.find(text.front());
    if (letter == std::string_view::npos)
        return std::nullopt;
    int value = letterValues[letter];
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
        // A flat can take C below zero: "Cb4" gives -1 + 60 = 59.
        value += text.front() == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    int sign = 1;
    if (!text.empty() && text.front() == '-') {
        sign = -1;
        text.remove_prefix(1);
    }
    if (text.size() != 1 || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const int octave = sign * (text.front() - '0');
    return value + (octave + 1) * 12;
}

std::optional<std::vector<int>> parseNotes(std::string_view text)
{
    std::vector<int> notes;
    while (true) {
        // An empty piece from a doubled or trailing space fails parseNote, and so does the whole
        // text.
        const auto space = text.find(' ');
        const auto note = parseNote(text.substr(0, space));
        if (!note)
            return std::nullopt;
        notes.push_back(*note);
        if (space == std::string_view::npos)
            return notes;
        text.remove_prefix(space + 1);
    }
}
