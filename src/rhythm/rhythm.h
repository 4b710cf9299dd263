#pragma once
// The Rhythm and Beat records: a bar written out as beats, each with its length in
// units, its subdivisions and accents. Records are plain values; edits build a changed copy.
// Also the three small queries that every reader of a rhythm needs.

#include <array>
#include <optional>
#include <string>
#include <vector>

// Accent levels, for beats and subdivisions alike.
enum AccentLevel : int { kSilent = 0, kSoft = 1, kNormal = 2, kStrong = 3 };

// The hand actions (kriyās) of tala beats: a clap, a wave, or a finger count.
inline const std::string kClap = "clap";
inline const std::string kWave = "wave";
// The finger counts in counting order: a laghu's second akṣara is "f1".
inline const std::array<std::string, 8> fingerCounts = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};

struct Beat {
    int units = 1;                                // length in units, at least 1
    int subs = 1;                                 // evenly spaced clicks; the beat is subdivision 0
    int accent = kNormal;                         // 0..3, accent of subdivision 0
    std::optional<std::vector<int>> subAccents;   // by subdivision index; entry 0 never consulted
    std::optional<int> group;                     // group index in bar order; missing counts as 0
    std::optional<std::string> sign;              // tala sign drawn above the beat
    std::optional<std::string> kriya;             // "clap", "wave", "f1" … "f8"
    std::optional<std::vector<std::string>> bols; // syllables spread over the beat; "-" is a rest
    std::string unknownMembers{};                 // members of a newer version, as a JSON object text; kept as read
};

// A second layer of clicks spread evenly over the bar.
struct Polyrhythm {
    std::string kind = "poly"; // always "poly"
    bool on = false;
    int count = 3;                // clicks per bar
    double volume = 0.7;          // written by the Metronome screen; playback uses the Mix instead
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

// A continuous stream of drum syllables at a rate of its own, flowing across bar lines.
struct BolLayer {
    std::string kind = "bols"; // always "bols"
    bool on = false;
    std::vector<std::string> bols; // the cycle; "-" is a rest
    double ratio = 1;              // syllables per unit, positive
    double volume = 0.9;           // written as 0.9 by the Hindustani builder; playback uses the Mix instead
    std::string unknownMembers{};  // members of a newer version, as a JSON object text; kept as read
};

// The words a rhythm's family and drum voice are stored by; the program names them only so.
namespace rhythmFamily {
inline constexpr const char* western = "western";
inline constexpr const char* carnatic = "carnatic";
inline constexpr const char* hindustani = "hindustani";
} // namespace rhythmFamily

namespace drumVoice {
inline constexpr const char* click = "click";
inline constexpr const char* mridangam = "mridangam";
inline constexpr const char* tabla = "tabla";
} // namespace drumVoice

struct Rhythm {
    std::string name;                           // "7/8" for meters; tala names from the tala builders
    std::string family = rhythmFamily::western; // one of rhythmFamily
    int num = 4;
    int den = 4;
    std::vector<Beat> beats;              // at least one, in playing order
    double swing = 0;                     // 0 to 0.6
    std::string voice = drumVoice::click; // one of drumVoice
    std::optional<std::string> taalId;    // "c:…" or "h:…"; absent for meters
    std::optional<Polyrhythm> poly;
    std::optional<BolLayer> bolLayer;
    std::string unknownMembers{}; // members of a newer version, as a JSON object text; kept as read
};

// The sum of the beats' units.
int barUnits(const Rhythm& rhythm);

// Accent of subdivision i: the beat's accent for i = 0, else entry i of subAccents, else 1.
int subAccent(const Beat& beat, int i);

// Start of subdivision i of n as a fraction of the beat, with swing s delaying the odd
// subdivisions of even counts by s subdivisions.
double subPosition(int n, int i, double s);
