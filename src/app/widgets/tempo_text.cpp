/*
 * Formats a tempo to one decimal via roundHalfUp, then strips a trailing ".0": 100.0 → "100".
 */
#include "app/widgets/tempo_text.h"

#include "rhythm/round.h"

#include <QRegularExpression>

QString tempoText(double bpm)
{
    return QString::number(roundHalfUp(bpm, 1), 'f', 1).remove(QRegularExpression("\\.0$"));
}
