#pragma once
// How long a song or a setlist lasts, in words a musician reads at a glance.

#include <string>

// Minutes and two-digit seconds, the seconds rounded (halves up): 55.99 gives "0:56", 600
// gives "10:00". An infinite length (a section that loops until stopped) is "open-ended".
std::string formatDuration(double seconds);
