#pragma once
// Hand actions (kriyās) of tala beats, and what the beat grid shows for each under the beat:
// a clap, a wave, or a finger count in a small monospaced tag.

#include <optional>
#include <string>

#include "rhythm/rhythm.h"

// What the mark under a beat shows and says.
struct KriyaMarkText {
    std::string glyph; // 👏, 👋, or the digit of a finger count
    std::string tooltip;
    std::string accessibleName;
    bool fingerTag = false; // the glyph is a digit drawn in a small monospaced tag
};

// The mark for a kriyā value; nothing for a value that is not a kriyā (the grid then shows
// the beat number).
std::optional<KriyaMarkText> kriyaMarkText(const std::string& kriya);
