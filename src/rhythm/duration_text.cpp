#include "rhythm/duration_text.h"

#include "rhythm/round.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

std::string formatDuration(double seconds)
{
    // A length that is not a number cannot be rounded: it reads as no end either.
    if (std::isnan(seconds) || seconds == std::numeric_limits<double>::infinity())
        return "open-ended";
    const long long whole = static_cast<long long>(roundHalfUp(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}
