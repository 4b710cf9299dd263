/*
 * Three queries on a rhythm's beats: the bar's total units, a subdivision's accent, and where a
 * subdivision starts within its beat.
 */
#include "rhythm/rhythm.h"

int barUnits(const Rhythm& rhythm)
{
    int total = 0;
    for (const Beat& beat : rhythm.beats)
        total += beat.units;
    return total;
}

int subAccent(const Beat& beat, int i)
{
    if (i == 0)
        return beat.accent;
    if (beat.subAccents && i > 0 && i < static_cast<int>(beat.subAccents->size()))
        return (*beat.subAccents)[i];
    return kSoft;
}

double subPosition(int n, int i, double s)
{
    if (n <= 0)
        return 0;
    // Swing only delays odd subdivisions of even counts: n = 4, i = 1, s = 0.33 gives 1.33 / 4 =
    // 0.3325 of the beat instead of 0.25.
    if (s > 0 && n % 2 == 0 && i % 2 != 0)
        return (i + s) / n;
    return static_cast<double>(i) / n;
}
