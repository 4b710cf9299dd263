#pragma once
// What the Tuner screen's readings share: the in-tune colour and limits, and how cents and
// frequencies are written. Interface thread only.

#include <QColor>
#include <QString>

namespace tuner {

inline const QColor green{0x22, 0xC5, 0x5E}; // in tune

// A reading within this many cents of its target is in tune.
inline constexpr double inTuneCents = 5;
// A drum stroke within this many cents of Sa counts as even.
inline constexpr double evenStrikeCents = 8;

// "+3", "-12", "0": whole cents, with "+" when the unrounded value is above 0 (so +0.3 gives
// "+0" and −0.3 gives "0").
QString signedCents(double cents);
// "+3 cents".
QString centsText(double cents);
// "440.0": one decimal.
QString hzFigure(double hz);

} // namespace tuner
