/*
 * Holds the fixed table of subdivision patterns and applies a row to a rhythm. Each row gives a
 * count of subdivisions, one accent per subdivision and a swing amount; applySubdivision copies
 * the rhythm and rewrites only the beats that are one unit long.
 */
#include "rhythm/subdivision.h"

const std::vector<Subdivision>& subdivisions()
{
    // Built once on first call and kept for the rest of the program, so the pointers
    // findSubdivision returns stay valid.
    static const std::vector<Subdivision> table = {
        {"q", "Beats only", 1, {2}, 0},
        {"8", "Eighths", 2, {2, 1}, 0},
        {"8s", "Swing eighths", 2, {2, 1}, 0.33},
        {"3", "Triplets", 3, {2, 1, 1}, 0},
        {"3s", "Shuffle (triplet skip)", 3, {2, 0, 1}, 0},
        {"16", "Sixteenths", 4, {2, 1, 1, 1}, 0},
        {"gal", "Gallop (8th + two 16ths)", 4, {2, 0, 1, 1}, 0},
        {"rgal", "Reverse gallop", 4, {2, 1, 1, 0}, 0},
        {"dot", "Dotted 8th + 16th", 4, {2, 0, 0, 1}, 0},
        {"e", "1 e (16th pickup)", 4, {2, 1, 0, 0}, 0},
        {"off16", "Off-beat 16ths (e & a)", 4, {0, 1, 1, 1}, 0},
        {"5", "Quintuplets", 5, {2, 1, 1, 1, 1}, 0},
        {"6", "Sextuplets", 6, {2, 1, 1, 1, 1, 1}, 0},
        {"7", "Septuplets", 7, {2, 1, 1, 1, 1, 1, 1}, 0},
        {"8th32", "Thirty-seconds", 8, {2, 1, 1, 1, 1, 1, 1, 1}, 0},
        {"9", "Nine (sankeerna)", 9, {2, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    return table;
}

const Subdivision* findSubdivision(const std::string& id)
{
    for (const Subdivision& row : subdivisions())
        if (row.id == id)
            return &row;
    // An id that matches no row gives nullptr, which callers must check before applying.
    return nullptr;
}

Rhythm applySubdivision(const Rhythm& rhythm, const Subdivision& row)
{
    Rhythm result = rhythm;
    for (Beat& beat : result.beats) {
        // Beats longer than one unit keep their subdivisions and accents.
        if (beat.units != 1)
            continue;
        beat.subs = row.subs;
        std::vector<int> accents = row.pattern;
        // Entry 0 takes the beat's own accent, so a row never changes a beat's main accent: a
        // strong beat given "gal" gets accents 3, 0, 1, 1.
        if (!accents.empty())
            accents[0] = beat.accent;
        beat.subAccents = accents;
    }
    // The swing is set for the whole rhythm even when no beat is one unit long.
    result.swing = row.swing;
    return result;
}
