#include "tuner/chords.h"

#include "tuner/pitch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int majorTriad[] = {0, 4, 7};
constexpr int minorTriad[] = {0, 3, 7};
constexpr int dominant7[] = {0, 4, 7, 10};
constexpr int major7[] = {0, 4, 7, 11};
constexpr int minor7[] = {0, 3, 7, 10};
constexpr int sus2[] = {0, 2, 7};
constexpr int sus4[] = {0, 5, 7};
constexpr int diminished[] = {0, 3, 6};
constexpr int augmented[] = {0, 4, 8};
constexpr int halfDiminished[] = {0, 3, 6, 10};
constexpr int major6[] = {0, 4, 7, 9};
constexpr int minor6[] = {0, 3, 7, 9};
constexpr int added9[] = {0, 2, 4, 7};
constexpr int powerChord[] = {0, 7};

// Each note sounds with its octave, octave and fifth, two octaves and two octaves and a
// major third, ever more softly.
struct Harmonic {
    int semitones;
    double weight;
};
constexpr std::array<Harmonic, 5> harmonics{{{0, 1}, {12, 0.5}, {19, 0.35}, {24, 0.25}, {28, 0.2}}};
constexpr double rootWeight = 1.15;

double norm(const Chroma& profile)
{
    return std::sqrt(std::inner_product(profile.begin(), profile.end(), profile.begin(), 0.0));
}

// A power chord has no third: once either third sounds clearly it is out of contention,
// and even without one it gives way to a full triad that fits as well. Its own notes' overtones
// put a little of the major third into the profile (the root's fifth harmonic), so a third
// counts only above a tenth of the stronger of root and fifth; measured against them, the
// test is the same for a profile of any scale. Four-note chords pay a little for the extra
// note they could match by chance.
double penalty(const ChordType& type, const Chroma& profile, int root)
{
    if (type.id == "5") {
        const double third = std::max(profile[pitchClass(root + 3)], profile[pitchClass(root + 4)]);
        const double frame = std::max(profile[pitchClass(root)], profile[pitchClass(root + 7)]);
        return third > 0.1 * frame ? 1 : 0.02;
    }
    return 0.012 * std::max(0, static_cast<int>(type.intervals.size()) - 3);
}

ChordCandidate candidate(int root, const ChordType& type, double score)
{
    ChordCandidate chord{root, type, score, std::string(noteNames[root]) + std::string(type.suffix), {}};
    for (int interval : type.intervals)
        chord.notes.emplace_back(noteNames[pitchClass(root + interval)]);
    return chord;
}

} // namespace

constinit const std::array<ChordType, 14> chordTypes{{
    {"maj", "", "major", majorTriad},
    {"min", "m", "minor", minorTriad},
    {"7", "7", "dominant 7th", dominant7},
    {"maj7", "maj7", "major 7th", major7},
    {"m7", "m7", "minor 7th", minor7},
    {"sus2", "sus2", "suspended 2nd", sus2},
    {"sus4", "sus4", "suspended 4th", sus4},
    {"dim", "dim", "diminished", diminished},
    {"aug", "aug", "augmented", augmented},
    {"m7b5", "m7♭5", "half-diminished", halfDiminished},
    {"6", "6", "major 6th", major6},
    {"m6", "m6", "minor 6th", minor6},
    {"add9", "add9", "added 9th", added9},
    {"5", "5", "power chord", powerChord},
}};

Chroma chordTemplate(int root, std::span<const int> intervals)
{
    Chroma chord{};
    double factor = rootWeight;
    for (int interval : intervals) {
        for (const Harmonic& harmonic : harmonics)
            chord[pitchClass(root + interval + harmonic.semitones)] += harmonic.weight * factor;
        factor = 1;
    }
    const double sum = std::accumulate(chord.begin(), chord.end(), 0.0);
    for (double& value : chord)
        value /= sum;
    return chord;
}

std::vector<ChordCandidate> rankChords(const Chroma& profile, int n)
{
    const double profileNorm = norm(profile);
    if (profileNorm == 0 || n <= 0)
        return {};

    struct Score {
        int root;
        int type;
        double score;
    };
    std::vector<Score> scores;
    scores.reserve(12 * chordTypes.size());
    for (int root = 0; root < 12; ++root) {
        for (int type = 0; type < static_cast<int>(chordTypes.size()); ++type) {
            const Chroma chord = chordTemplate(root, chordTypes[type].intervals);
            const double dot = std::inner_product(profile.begin(), profile.end(), chord.begin(), 0.0);
            const double similarity = dot / (profileNorm * norm(chord));
            scores.push_back({root, type, similarity - penalty(chordTypes[type], profile, root)});
        }
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.score > b.score; });

    std::vector<ChordCandidate> best;
    const auto count = std::min(scores.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < count; ++i)
        best.push_back(candidate(scores[i].root, chordTypes[scores[i].type], scores[i].score));
    return best;
}

std::vector<int> activePitchClasses(const Chroma& profile, double threshold)
{
    const double loudest = *std::max_element(profile.begin(), profile.end());
    std::vector<int> active;
    if (loudest == 0)
        return active;
    for (int pc = 0; pc < 12; ++pc) {
        if (profile[pc] >= loudest * threshold)
            active.push_back(pc);
    }
    return active;
}
