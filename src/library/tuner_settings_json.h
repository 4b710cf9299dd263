#pragma once
// The Tuner screen's settings in the store, as JSON text under their own key.

#include "library/json_text.h"
#include "tuner/tuner_settings.h"

class KeyValueStore;

inline constexpr const char* tunerSettingsKey = "taktra.tuner.v1";

Json toJson(const TunerSettings& settings);
// The defaults with every stored member of the right type laid over them (an empty text or a 0
// too). Concert A is held within the tuner's range, and a mode or svara style the screen does
// not know reads as the default; an unknown tuning is kept (the screen shows Chromatic for it).
// Anything that is not an object reads as the defaults.
TunerSettings tunerSettingsFromJson(const Json& json);

// The stored settings; the defaults when nothing is stored or the text cannot be read.
TunerSettings loadTunerSettings(KeyValueStore& store);
// Writes the whole record; a failing write is let go (the settings are only a convenience).
void saveTunerSettings(KeyValueStore& store, const TunerSettings& settings);
