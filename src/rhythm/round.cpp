/*
 * Rounds to a number of decimals with halves going up, scaling by a power of ten built through
 * repeated multiplication.
 */
#include "rhythm/round.h"

#include <cmath>

double roundHalfUp(double x, int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scaled = x * scale;
    // An infinite or NaN input, or a scale that overflows, returns x unrounded.
    if (!std::isfinite(scaled))
        return x;
    // floor(x + 0.5) would misround 0.49999999999999994; the fraction x - floor(x) is exact.
    const double whole = std::floor(scaled);
    const double rounded = scaled - whole >= 0.5 ? whole + 1 : whole;
    return decimals == 0 ? rounded : rounded / scale;
}
