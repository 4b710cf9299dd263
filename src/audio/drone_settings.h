#pragma once
// The drone's settings, kept in the Mix: which drone sounds, its second note under Sa, its level,
// and whether it follows the tala.

#include <string>

struct DroneSettings {
    std::string kind = "off";   // "off", "tanpura" or "shruti"
    std::string note = "pa";    // the second note, below Sa: "pa", "ma" or "ni"
    double volume = 0.35;       // gain of the drone's output, 0 to 1
    bool withTala = true;       // starts and stops with the tala, and stops when playback stops
};
