/*
 * Maps tempos to words and clamps the tempos users set. tempoMarks is a fixed table for the
 * marking buttons; tempoTerm and layaName pick a word by testing thresholds from slowest to
 * fastest; clampBpm rounds a tempo and then bounds it.
 */
#include "rhythm/tempo.h"

#include <algorithm>
#include <cmath>

#include "rhythm/rhythm.h"
#include "rhythm/round.h"

const std::vector<TempoMark>& tempoMarks()
{
    static const std::vector<TempoMark> table = {
        {"Largo", 50},     {"Larghetto", 63}, {"Adagio", 70},  {"Andante", 92},
        {"Moderato", 112}, {"Allegro", 132},  {"Vivace", 168}, {"Presto", 184},
    };
    return table;
}

std::string tempoTerm(double b)
{
    // Each test is a strict less-than, so a tempo exactly on a threshold takes the faster word: 60
    // is Larghetto, 200 Prestissimo; NaN fails every test and gets Prestissimo.
    if (b < 40)
        return "Grave";
    if (b < 60)
        return "Largo";
    if (b < 66)
        return "Larghetto";
    if (b < 76)
        return "Adagio";
    if (b < 108)
        return "Andante";
    if (b < 120)
        return "Moderato";
    if (b < 156)
        return "Allegro";
    if (b < 176)
        return "Vivace";
    if (b < 200)
        return "Presto";
    return "Prestissimo";
}

std::string layaName(double t, const std::string& family)
{
    if (family == rhythmFamily::hindustani) {
        if (t < 30)
            return "Ati-vilambit";
        if (t < 70)
            return "Vilambit";
        if (t < 160)
            return "Madhya";
        if (t < 320)
            return "Drut";
        return "Ati-drut";
    }
    // Carnatic thresholds: 59.9 is Vilamba kalam, 60 Madhyama kalam, 110 Durita kalam.
    if (t < 60)
        return "Vilamba kalam";
    if (t < 110)
        return "Madhyama kalam";
    return "Durita kalam";
}

double clampBpm(double bpm)
{
    constexpr double kMin = 10, kMax = 600;
    if (std::isnan(bpm))
        return kMin; // no tempo at all: the slowest one the screens offer
    // Rounding comes before the clamp: 120.25 becomes 120.3, and an infinite tempo passes through
    // roundHalfUp unchanged and clamps to 600.
    return std::clamp(roundHalfUp(bpm, 1), kMin, kMax);
}
