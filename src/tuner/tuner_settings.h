#pragma once
// The Tuner screen's own settings: what it listens for, the instrument tuned, concert A, how
// svaras are named and which input it listens to. Sa is not among them: it is the mix's, shared
// with the Tala screen. Pure; any thread.

#include "tuner/pitch_tracker.h"
#include "tuner/tunings.h"

#include <string>

namespace tunerMode {
inline constexpr const char* note = "note";
inline constexpr const char* chord = "chord";
inline constexpr const char* strike = "strike";
} // namespace tunerMode

namespace svaraStyle {
inline constexpr const char* carnatic = "carnatic";
inline constexpr const char* hindustani = "hindustani";
} // namespace svaraStyle

// The concert A the tuner can be set to, in Hz.
inline constexpr double lowestA4 = 415;
inline constexpr double highestA4 = 466;

struct TunerSettings {
    std::string mode = tunerMode::note;            // one of tunerMode
    std::string tuning = "chromatic";              // the id of a row of tunings()
    double a4 = 440;                               // concert A in Hz, lowestA4..highestA4
    std::string svaraStyle = svaraStyle::carnatic; // one of svaraStyle
    std::string device;                            // the input's id; empty: the default microphone
    bool operator==(const TunerSettings&) const = default;
};

// What the tracker computes in the settings' mode; note mode for an unknown one.
TrackerMode trackerMode(const TunerSettings& settings);
// The chosen row of tunings(); Chromatic when `tuning` names none.
const Tuning& chosenTuning(const TunerSettings& settings);
// The svara's name in the chosen style: its Carnatic name unless the style is Hindustani.
std::string_view svaraName(const TunerSettings& settings, int index);
