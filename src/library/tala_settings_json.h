#pragma once
// The Tala screen's settings in the store, as JSON text under their own key.

#include "library/json_text.h"
#include "tala/tala_settings.h"

class KeyValueStore;

inline constexpr const char* talaSettingsKey = "taktra.tala.v1";

Json toJson(const TalaSettings& settings);
// The defaults with every stored member of the right type laid over them; the tempo is held
// within the tempo limits. Anything that is not an object reads as the defaults.
TalaSettings talaSettingsFromJson(const Json& json);

// The stored settings; the defaults when nothing is stored or the text cannot be read.
TalaSettings loadTalaSettings(KeyValueStore& store);
// Writes the whole record; a failing write is let go (the settings are only a convenience).
void saveTalaSettings(KeyValueStore& store, const TalaSettings& settings);
