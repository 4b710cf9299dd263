/*
 * Builds the instrument table once and turns a row into target frequencies, either from MIDI
 * numbers at a given concert A or from semitone offsets against Sa. nearestTarget then picks the
 * target closest in cents to a played pitch. The table is built on the first call to tunings() and
 * shared by every later call.
 */
#include "tuner/tunings.h"

#include "tuner/pitch.h"

#include <cmath>

namespace {

Tuning absolute(std::string id, std::string instrument, std::string name, std::string_view notes)
{
    // The note texts are fixed and all well formed; the tests check every row's MIDI numbers.
    return {std::move(id), std::move(instrument), std::move(name), parseNotes(notes).value(),
            std::nullopt,  std::nullopt};
}

// Rows tuned to Sa carry semitone offsets and a hint and no absolute notes, so targetFrequencies
// takes its Sa branch for them.
Tuning toSa(std::string id, std::string instrument, std::string name, std::vector<int> relative, std::string hint)
{
    return {std::move(id), std::move(instrument), std::move(name), std::nullopt, std::move(relative), std::move(hint)};
}

// Chromatic is built by hand with neither notes nor offsets, so it yields no targets.
std::vector<Tuning> buildTunings()
{
    return {
        {"chromatic", "Chromatic", "Any note", std::nullopt, std::nullopt,
         "Shows the nearest note to whatever you play"},
        absolute("violin", "Violin", "G D A E", "G3 D4 A4 E5"),
        absolute("viola", "Viola", "C G D A", "C3 G3 D4 A4"),
        absolute("cello", "Cello", "C G D A", "C2 G2 D3 A3"),
        absolute("dbass", "Double bass", "E A D G", "E1 A1 D2 G2"),
        absolute("flute-c", "Flute", "Concert C", "C4 D4 E4 F4 G4 A4 B4 C5"),
        absolute("gtr-std", "Guitar", "Standard E A D G B E", "E2 A2 D3 G3 B3 E4"),
        absolute("gtr-dropd", "Guitar", "Drop D", "D2 A2 D3 G3 B3 E4"),
        absolute("gtr-dadgad", "Guitar", "DADGAD", "D2 A2 D3 G3 A3 D4"),
        absolute("gtr-openg", "Guitar", "Open G", "D2 G2 D3 G3 B3 D4"),
        absolute("gtr-opend", "Guitar", "Open D", "D2 A2 D3 F#3 A3 D4"),
        absolute("gtr-halfdown", "Guitar", "Half step down", "Eb2 Ab2 Db3 Gb3 Bb3 Eb4"),
        absolute("gtr-7", "Guitar", "7-string B E A D G B E", "B1 E2 A2 D3 G3 B3 E4"),
        absolute("bass4", "Bass", "4-string E A D G", "E1 A1 D2 G2"),
        absolute("bass5", "Bass", "5-string B E A D G", "B0 E1 A1 D2 G2"),
        absolute("mandolin", "Mandolin", "G D A E", "G3 D4 A4 E5"),
        absolute("banjo", "Banjo", "Open G (g D G B D)", "G4 D3 G3 B3 D4"),
        absolute("uke", "Ukulele", "G C E A (re-entrant)", "G4 C4 E4 A4"),
        absolute("uke-bari", "Ukulele", "Baritone D G B E", "D3 G3 B3 E4"),
        toSa("carnatic-violin", "Carnatic violin", "Sa Pa Sa Pa (to your Sa)", {-5, 0, 7, 12},
             "mandra Pa, Sa, Pa, tāra Sa"),
        toSa("veena", "Veena", "Sa Pa Sa Pa (main strings)", {0, -5, -12, -17},
             "sāraṇi, pañcamam, mandaram, anumandaram"),
        toSa("tanpura-pa", "Tanpura", "Pa Sa Sa Sa", {-5, 0, 0, -12}, "for rāgas with Pa"),
        toSa("tanpura-ma", "Tanpura", "Ma Sa Sa Sa", {-7, 0, 0, -12}, "for rāgas without Pa"),
        toSa("tanpura-ni", "Tanpura", "Ni Sa Sa Sa", {-1, 0, 0, -12}, "for rāgas without Pa and Ma"),
        toSa("mridangam", "Mridangam", "Right head to Sa", {0},
             "Use strike mode. Tap 'Nam' or 'Din' near each strap and even out the head"),
        toSa("tabla", "Tabla", "Dāyāñ to Sa", {0},
             "Use strike mode. Tap 'Tin' on the gajra at each ghar and tune all round to Sa"),
        toSa("ghatam", "Ghatam / kanjira", "Check pitch against Sa", {0}, "Use strike mode"),
    };
}

} // namespace

const std::vector<Tuning>& tunings()
{
    // A function-local static is initialised once, on the first call, even when calls race; every
    // later call returns the same vector.
    static const std::vector<Tuning> table = buildTunings();
    return table;
}

std::vector<double> targetFrequencies(const Tuning& tuning, double sa, double a4)
{
    std::vector<double> targets;
    // Notes are checked first, so a row holding both would follow A4 and ignore Sa.
    if (tuning.notes) {
        for (int note : *tuning.notes)
            targets.push_back(midiToHz(note, a4));
    } else if (tuning.relative) {
        // Each offset scales Sa by 2^(offset/12): with Sa 240 Hz, -12 gives 120 Hz and 7 about
        // 359.6 Hz.
        for (int offset : *tuning.relative)
            targets.push_back(sa * std::exp2(offset / 12.0));
    }
    return targets;
}

std::optional<NearestTarget> nearestTarget(double hz, std::span<const double> targets)
{
    std::optional<NearestTarget> best;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const double cents = centsBetween(hz, targets[i]);
        // The first target is always taken; a later one replaces it only when strictly closer, so
        // on equal distances the earlier index stays.
        if (!best || std::abs(cents) < std::abs(best->cents))
            best = NearestTarget{static_cast<int>(i), cents};
    }
    return best;
}
