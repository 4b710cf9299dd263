#include "audio/voices/bol.h"

#include <cmath>

double foldToSaOctave(double frequency)
{
    if (!(frequency > 0.0) || !std::isfinite(frequency))
        return 220.0;
    while (frequency < 220.0)
        frequency *= 2.0;
    while (frequency >= 440.0)
        frequency /= 2.0;
    return frequency;
}

std::string normaliseBol(std::string_view bol)
{
    std::string plain;
    plain.reserve(bol.size());
    for (const char c : bol) {
        // Byte by byte: the bytes of a letter with a diacritic are none of a to z.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower >= 'a' && lower <= 'z')
            plain += lower;
    }
    return plain;
}
