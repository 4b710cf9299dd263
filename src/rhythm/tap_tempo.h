#pragma once
// Tap tempo: a tempo from the last few taps of the tap button.

#include <optional>
#include <vector>

// Tap times in milliseconds, oldest first. Only the newest chain of taps less than 2500 ms
// apart counts, at most its 8 newest; 60000 over their mean interval, rounded halves up.
// Nothing with fewer than two chained taps. The caller passes the result through clampBpm.
std::optional<int> tapTempo(const std::vector<double>& tapsMs);
