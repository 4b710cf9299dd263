#pragma once
// The mridangam bol voice: one solkattu syllable, tuned to the drums' Sa.

#include "audio/graph/audio_context.h"

#include <string_view>

// Plays the syllable `bol` at time t on a mridangam whose base frequency is the folded Sa,
// at `gain`, accent 3, 2 or 1 (louder on stronger accents). An empty syllable plays nothing;
// an unknown one plays the ta stroke. Interface thread.
void playMridangamBol(AudioContext& ctx, AudioNode& destination, std::string_view bol, double t, double baseFrequency,
                      double gain, int accent = 2);
