/*
 * Builds a Hindustani tāl by parsing its ṭhekā text into vibhāgs, mātrās and syllables, then
 * making one beat per mātrā with its accent, sign and hand action. The beat count is checked
 * against the row's mātrā count before anything else is applied. An optional regrouping then
 * renumbers the groups, and a layakārī whose ratio is not 1 moves each mātrā's first syllable into
 * a separate layer.
 */
#include "tala/hindustani.h"

#include <sstream>

#include "tala/find_row.h"
#include "tala/kriya.h"

namespace {

// std::getline yields no piece after a trailing separator, nor any piece for empty text, so one
// empty piece is added: "a|" gives "a" and "", and "" gives a single empty piece.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator))
        pieces.push_back(piece);
    if (text.empty() || text.back() == separator)
        pieces.emplace_back();
    return pieces;
}

// Renumbers the beats' groups by the sizes of an alternative division; beats past its sizes
// stay in its last group.
void regroup(std::vector<Beat>& beats, const std::vector<int>& sizes)
{
    std::size_t group = 0;
    int inGroup = 0;
    for (Beat& beat : beats) {
        // Advances past full groups but never past the last one: sizes 4, 4, 4 over 12 beats give
        // four beats each in groups 0, 1 and 2.
        while (group + 1 < sizes.size() && inGroup >= sizes[group]) {
            ++group;
            inGroup = 0;
        }
        beat.group = static_cast<int>(group);
        ++inGroup;
    }
}

} // namespace

std::vector<Vibhag> parseTheka(const std::string& theka)
{
    std::vector<Vibhag> vibhags;
    // Splitting on '|' keeps an empty vibhāg for "||" or a trailing bar.
    for (const std::string& text : splitAt(theka, '|')) {
        Vibhag vibhag;
        std::istringstream matras(text);
        std::string matra;
        // Whitespace splitting never yields an empty mātrā, so every Bol holds at least one
        // syllable for the layer's front() below.
        while (matras >> matra)
            vibhag.push_back(splitAt(matra, '.'));
        vibhags.push_back(std::move(vibhag));
    }
    return vibhags;
}

TaalBuild buildHindustaniTala(const Taal& taal, const HindustaniOptions& options)
{
    const std::vector<Vibhag> vibhags = parseTheka(taal.theka);
    std::vector<Beat> beats;
    Bol layer; // the first syllable of every mātrā
    for (std::size_t v = 0; v < vibhags.size(); ++v) {
        // A vibhāg beyond the signs list gets no sign and is treated as tālī.
        const std::string sign = v < taal.signs.size() ? taal.signs[v] : std::string();
        const bool khali = sign == "0";
        for (std::size_t j = 0; j < vibhags[v].size(); ++j) {
            const Bol& bol = vibhags[v][j];
            Beat beat;
            beat.units = 1;
            beat.subs = 1;
            beat.group = static_cast<int>(v);
            // The sam is strong even when it falls on khālī (Rūpak).
            beat.accent = beats.empty() ? kStrong : j > 0 || khali ? kSoft : kNormal;
            if (j == 0) {
                beat.sign = sign;
                beat.kriya = khali ? kWave : kClap;
            }
            if (options.thekaVoice)
                beat.bols = bol;
            layer.push_back(bol.front());
            beats.push_back(std::move(beat));
        }
    }
    const int count = static_cast<int>(beats.size());
    // A mismatched ṭhekā builds nothing, and the error names the tāl and both counts.
    if (count != taal.matras)
        return {std::nullopt,
                taal.id + ": theka has " + std::to_string(count) + " mātrās, expected " + std::to_string(taal.matras)};
    // Regrouping after the check changes only group numbers; accents, signs and kriyās keep
    // following the vibhāgs.
    if (options.altGrouping && taal.altGroups)
        regroup(beats, taal.altGroups->groups);

    Rhythm rhythm;
    rhythm.name = taal.name;
    rhythm.family = rhythmFamily::hindustani;
    rhythm.num = taal.matras;
    rhythm.den = 4;
    rhythm.beats = std::move(beats);
    rhythm.swing = 0;
    rhythm.voice = options.thekaVoice ? drumVoice::tabla : drumVoice::click;
    rhythm.taalId = "h:" + taal.id;

    const Layakari* layakari = options.layakari ? findRow(layakaris(), *options.layakari) : nullptr;
    // Ratio 1 (Ṭhāh), or an absent or unknown id, leaves the bols on the beats. Any other ratio
    // also forces the tabla voice, even when thekaVoice is off.
    if (layakari && layakari->ratio != 1) {
        // The mātrās fall silent for the drum and the layer speaks the ṭhekā at its own rate.
        rhythm.bolLayer = BolLayer{"bols", true, std::move(layer), layakari->ratio, 0.9};
        rhythm.voice = drumVoice::tabla;
        for (Beat& beat : rhythm.beats)
            beat.bols.reset();
    }
    return {std::move(rhythm), {}};
}
