#pragma once
// A change to some members of the Mix: every member that is given replaces the one in the
// Mix, a given drone record replacing the drone settings whole.

#include "audio/mix.h"

#include <optional>
#include <string>

struct MixPatch {
    std::optional<std::string> sound;
    std::optional<std::string> polySound;
    std::optional<double> volume;
    std::optional<double> beat;
    std::optional<double> sub;
    std::optional<double> poly;
    std::optional<double> drums;
    std::optional<bool> clicksWithDrums;
    std::optional<double> sa;
    std::optional<bool> flash;
    std::optional<std::string> carnaticBeat;
    std::optional<std::string> hindustaniBeat;
    std::optional<DroneSettings> drone;
};

// `mix` with the members of `patch` laid over it. Any thread.
Mix patched(Mix mix, const MixPatch& patch);

// The patch that gives every member of `mix`. Any thread.
MixPatch wholeMixPatch(const Mix& mix);
