/*
 * Maps a denominator to a note symbol string; 1, 2, 8, 16 and 32 have symbols of their own, and 4
 * or any other value takes the default.
 */
#include "app/widgets/note_symbol.h"

QString noteSymbol(int den)
{
    switch (den) {
    case 1:
        return QString::fromUtf8("\U0001D15D");
    case 2:
        return QString::fromUtf8("\U0001D157\U0001D165");
    case 8:
        return QString::fromUtf8("\u266A");
    case 16:
        return QString::fromUtf8("\U0001D158\U0001D165\U0001D16F");
    case 32:
        return QString::fromUtf8("\U0001D158\U0001D165\U0001D170");
    default:
        return QString::fromUtf8("\u2669");
    }
}
