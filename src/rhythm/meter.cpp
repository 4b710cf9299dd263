/*
 * Builds western meters as Rhythm values and reads them back. buildMeter takes a grouping from
 * parseGrouping or from the caller, and falls back to defaultGrouping when that grouping does not
 * add up. It then turns the groups into beats in one of two click layouts. groupingText and
 * clickMode recover the grouping and the layout from the built beats.
 */
#include "rhythm/meter.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>

std::vector<int> defaultGrouping(int num, int den)
{
    if (num < 1)
        return {};
    // Examples: 6/8 gives 3+3 and 12/16 gives 3+3+3+3. 3/8 passes neither test and gives three
    // ones, as does any x/4.
    if (den >= 8 && num % 3 == 0 && num > 3)
        return std::vector<int>(num / 3, 3);
    if (den >= 8 && num > 4) {
        std::vector<int> groups(num / 2, 2);
        if (num % 2 != 0)
            groups.back() = 3; // n/2 twos with the last widened: 7 -> 2+2+3
        return groups;
    }
    return std::vector<int>(num, 1);
}

std::optional<std::vector<int>> parseGrouping(const std::string& text)
{
    std::vector<int> sizes;
    std::size_t i = 0;
    auto isSeparator = [](char c) { return c == '+' || c == ',' || std::isspace(static_cast<unsigned char>(c)); };
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string piece = text.substr(i, end - i);
        i = end;
        // The length is checked before the digits are read, so "0032" is refused though it names
        // 32, while "032" gives 32.
        if (piece.size() > 3)
            return std::nullopt; // no whole number up to 32 needs more
        int value = 0;
        for (char c : piece) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 32)
            return std::nullopt;
        sizes.push_back(value);
    }
    if (sizes.empty())
        return std::nullopt;
    return sizes;
}

Rhythm buildMeter(int num, int den, const std::optional<std::vector<int>>& grouping, const std::string& mode)
{
    Rhythm rhythm;
    rhythm.name = std::to_string(num) + "/" + std::to_string(den);
    rhythm.family = rhythmFamily::western;
    rhythm.num = num;
    rhythm.den = den;
    rhythm.swing = 0;
    rhythm.voice = drumVoice::click;

    // A numerator below 1 is refused by every caller; keep the one-beat invariant regardless.
    const int units = std::max(1, num);
    std::vector<int> groups;
    // The grouping is kept only when it is non-empty, every size is positive and the sum, taken as
    // long, equals units. For 7/8, a grouping of 3+3 gives way to 2+2+3.
    if (grouping && !grouping->empty() &&
        std::all_of(grouping->begin(), grouping->end(), [](int g) { return g >= 1; }) &&
        std::accumulate(grouping->begin(), grouping->end(), 0L) == units)
        groups = *grouping;
    else
        groups = defaultGrouping(units, den);

    if (mode == "group" && groups.size() > 1) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            Beat beat;
            beat.units = groups[g];
            beat.subs = groups[g];
            beat.accent = g == 0 ? kStrong : kNormal;
            beat.subAccents = std::vector<int>(groups[g], kSoft);
            beat.group = static_cast<int>(g);
            rhythm.beats.push_back(beat);
        }
    } else if (mode == "group") {
        for (int i = 0; i < units; ++i) {
            Beat beat;
            beat.accent = i == 0 ? kStrong : kSoft;
            beat.group = 0;
            rhythm.beats.push_back(beat);
        }
    } else {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (int i = 0; i < groups[g]; ++i) {
                Beat beat;
                beat.accent = i != 0 ? kSoft : (g == 0 ? kStrong : kNormal);
                beat.group = static_cast<int>(g);
                rhythm.beats.push_back(beat);
            }
        }
    }
    return rhythm;
}

std::string groupingText(const Rhythm& rhythm)
{
    std::map<int, long long> totals;
    // Beats without a group count as group 0, and the map orders the totals by group number.
    for (const Beat& beat : rhythm.beats)
        totals[beat.group.value_or(0)] += beat.units;
    if (totals.size() <= 1)
        return {};
    std::string text;
    for (const auto& [group, units] : totals) {
        if (!text.empty())
            text += '+';
        text += std::to_string(units);
    }
    return text;
}

std::string clickMode(const Rhythm& rhythm)
{
    // A group-mode bar whose groups are all ones, such as 4/4 with its default grouping, has no
    // beat longer than one unit and reads back as "note".
    for (const Beat& beat : rhythm.beats)
        if (beat.units > 1)
            return "group";
    return "note";
}
