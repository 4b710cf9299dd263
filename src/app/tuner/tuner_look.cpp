/*
 * Writes readings as text: whole cents with an explicit plus, and frequencies with one decimal.
 */
#include "app/tuner/tuner_look.h"

#include "tuner/pitch.h"

QString tuner::signedCents(double cents)
{
    return (cents > 0 ? "+" : "") + QString::number(roundedInt(cents));
}

QString tuner::centsText(double cents)
{
    return signedCents(cents) + " cents";
}

QString tuner::hzFigure(double hz)
{
    return QString::number(hz, 'f', 1);
}
