#pragma once
// Western meters: the default grouping, the grouping parser, the meter builder and
// the two descriptions the Metronome screen reads back from a rhythm.

#include <optional>
#include <string>
#include <vector>

#include "rhythm/rhythm.h"

// Group sizes summing to num: threes for compound x/8 and finer, else twos ending in a three,
// else num groups of one.
std::vector<int> defaultGrouping(int num, int den);

// "2+2+3", "2 2 3" and "2, 2, 3" all give 2, 2, 3; nothing when no piece is left or a piece
// is not a whole number from 1 to 32.
std::optional<std::vector<int>> parseGrouping(const std::string& text);

// A western meter. `mode` is "note" (one click per unit) or "group" (one click per group).
// A grouping that does not add up to num is replaced by the default grouping.
Rhythm buildMeter(int num, int den, const std::optional<std::vector<int>>& grouping = std::nullopt,
                  const std::string& mode = "note");

// Units of each group joined by "+" (2+2+3); empty text when the bar has a single group.
std::string groupingText(const Rhythm& rhythm);

// "group" when any beat is longer than one unit, otherwise "note".
std::string clickMode(const Rhythm& rhythm);
