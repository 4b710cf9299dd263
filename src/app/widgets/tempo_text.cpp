#include "app/widgets/tempo_text.h"

#include "rhythm/meter.h"
#include "rhythm/round.h"

#include <QRegularExpression>

double beatTempo(const Rhythm& rhythm, double bpm)
{
    if (clickMode(rhythm) != "group" || rhythm.beats.empty())
        return bpm;
    const double unitsPerBeat = static_cast<double>(barUnits(rhythm)) / static_cast<double>(rhythm.beats.size());
    return roundHalfUp(bpm / unitsPerBeat, 1);
}

double bpmForMarking(const Rhythm& rhythm, double bpm, double markingBpm)
{
    const double beat = beatTempo(rhythm, bpm);
    return beat > 0 ? roundHalfUp(bpm / beat * markingBpm) : markingBpm;
}

QString noteSymbol(int den)
{
    switch (den) {
    case 1: return QString::fromUtf8("\U0001D15D");
    case 2: return QString::fromUtf8("\U0001D157\U0001D165");
    case 8: return QString::fromUtf8("\u266A");
    case 16: return QString::fromUtf8("\U0001D158\U0001D165\U0001D16F");
    case 32: return QString::fromUtf8("\U0001D158\U0001D165\U0001D170");
    default: return QString::fromUtf8("\u2669");
    }
}

QString tempoText(double bpm)
{
    return QString::number(roundHalfUp(bpm, 1), 'f', 1).remove(QRegularExpression("\\.0$"));
}
