#pragma once
// Naming the chord that sounds: every chord type on every root is compared with a
// pitch-class profile, and the best candidates are returned. Pure functions and a constant
// table; any thread.

#include "tuner/chroma.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ChordType {
    std::string_view id;
    std::string_view suffix; // appended to the root's name
    std::string_view name;
    std::span<const int> intervals; // semitones above the root, the root (0) first
};

// 14 types. Their order decides between equal scores.
extern const std::array<ChordType, 14> chordTypes;

struct ChordCandidate {
    int root = 0; // pitch class
    ChordType type;
    double score = 0;               // cosine similarity minus a penalty; higher is better
    std::string name;               // "C", "Am", "F♯m7♭5", "D5"
    std::vector<std::string> notes; // in interval order: "A", "C", "E" for Am
};

// The profile a chord is expected to give when each of its notes sounds with its first
// five harmonics, the root a little stronger. Adds up to 1.
Chroma chordTemplate(int root, std::span<const int> intervals);

// Up to n candidates, best first; equal scores keep root order, then table order. Any
// non-negative profile, normalised or not; an all-zero profile gives none.
std::vector<ChordCandidate> rankChords(const Chroma& profile, int n = 3);

// The pitch classes, ascending, whose value reaches threshold × the largest value; none
// when the profile is all zero.
std::vector<int> activePitchClasses(const Chroma& profile, double threshold = 0.35);
