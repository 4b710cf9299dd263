#pragma once
// Reading a built tala back as short texts, one field of every beat joined by spaces, so a
// test states a whole cycle in one line ("3 1 1 1 2 1 2 1"). A beat without the field shows "-".

#include <functional>
#include <optional>
#include <string>

#include "rhythm/rhythm.h"

inline std::string beatFields(const Rhythm& rhythm, const std::function<std::optional<std::string>(const Beat&)>& field)
{
    std::string text;
    for (const Beat& beat : rhythm.beats) {
        if (!text.empty())
            text += ' ';
        text += field(beat).value_or("-");
    }
    return text;
}

inline std::string accents(const Rhythm& r)
{
    return beatFields(r, [](const Beat& b) { return std::to_string(b.accent); });
}
inline std::string signs(const Rhythm& r)
{
    return beatFields(r, [](const Beat& b) { return b.sign; });
}
inline std::string kriyas(const Rhythm& r)
{
    return beatFields(r, [](const Beat& b) { return b.kriya; });
}
inline std::string groups(const Rhythm& r)
{
    return beatFields(r,
                      [](const Beat& b) { return b.group ? std::optional(std::to_string(*b.group)) : std::nullopt; });
}

// The syllables of the cycle, beats' syllables joined by spaces and groups parted by " | ",
// as a drummer would write them: "Ta ki ta | Ta ka | Ta ka".
inline std::string spokenSyllables(const Rhythm& r)
{
    std::string text;
    std::optional<int> group;
    for (const Beat& beat : r.beats) {
        if (group && beat.group != group)
            text += " |";
        group = beat.group;
        for (const std::string& syllable : beat.bols.value_or(std::vector<std::string>{}))
            text += (text.empty() ? "" : " ") + syllable;
    }
    return text;
}
