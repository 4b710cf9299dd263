#pragma once
// What the tabla and mridangam voices share: the drums' octave of Sa and the plain form of a
// drum syllable.

#include <string>
#include <string_view>

// Moves a frequency by whole octaves into [220, 440) Hz. A frequency that is not a positive
// finite number gives 220. Any thread.
double foldToSaOctave(double frequency);

// Lower-cases a syllable and deletes every character that is not a letter a to z:
// "Dha" -> "dha", "Ti.Ra" -> "tira"; letters with diacritics are deleted. Any thread.
std::string normaliseBol(std::string_view bol);
