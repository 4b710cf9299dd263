#pragma once
// The instrument tunings with their target pitches, the concert A presets, and the rule
// that names the string nearest to a played pitch. Pure functions and constant tables;
// any thread.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct A4Preset {
    double hz;
    std::string_view label;
};

inline constexpr std::array<A4Preset, 5> a4Presets{{
    {415, "Baroque"},
    {430, "Classical"},
    {440, "Modern"},
    {442, "Orchestra"},
    {443, "Orchestra (Europe)"},
}};

// One row of the instrument list. A string is one target of a row: the flute lists the
// scale notes in its place. Chromatic has neither notes nor relative offsets.
struct Tuning {
    std::string id;         // kept in the tuner settings
    std::string instrument; // group heading; rows of one instrument stand together
    std::string name;
    std::optional<std::vector<int>> notes;    // absolute MIDI numbers, one per string
    std::optional<std::vector<int>> relative; // semitones from Sa, where notes is none
    std::optional<std::string> hint;
};

// The 27 rows in list order, Chromatic first. Strings are in the order they lie on the
// instrument, not sorted by pitch.
const std::vector<Tuning>& tunings();

// One target per string, in table order. Absolute tunings follow A4; tunings relative to
// Sa follow Sa and ignore A4; Chromatic has none.
std::vector<double> targetFrequencies(const Tuning& tuning, double sa, double a4 = 440);

struct NearestTarget {
    int index = 0;    // position in the target list
    double cents = 0; // centsBetween(played, target), unrounded and unlimited
};

// The target with the smallest absolute deviation; on a tie the earlier one. None when
// there are no targets.
std::optional<NearestTarget> nearestTarget(double hz, std::span<const double> targets);
