#pragma once
// A tempo as the screens write it.

#include <QString>

// At most one decimal, no trailing zero: 100, 102.9.
QString tempoText(double bpm);
