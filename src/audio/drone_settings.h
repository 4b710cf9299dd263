#pragma once
// The drone's settings, kept in the Mix: which drone sounds, its second note under Sa, its level,
// and whether it follows the tala.

#include <string>

// The words the drone's kinds are stored by; the program names them only so.
namespace droneKind {
inline constexpr const char* off = "off";
inline constexpr const char* tanpura = "tanpura";
inline constexpr const char* shruti = "shruti";
} // namespace droneKind

struct DroneSettings {
    std::string kind = droneKind::off; // one of droneKind
    std::string note = "pa";           // the second note, below Sa: "pa", "ma" or "ni"
    double volume = 0.35;              // gain of the drone's output, 0 to 1
    bool withTala = true;              // starts and stops with the tala, and stops when playback stops
};
