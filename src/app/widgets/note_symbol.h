#pragma once
// The note symbol of a denominator.

#include <QString>

// 𝅝 𝅗𝅥 ♩ ♪ 𝅘𝅥𝅯 𝅘𝅥𝅰 for 1, 2, 4, 8, 16, 32; ♩ for anything else.
QString noteSymbol(int den);
