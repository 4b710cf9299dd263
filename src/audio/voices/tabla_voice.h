#pragma once
// The tabla bol voice: one Hindustani drum syllable, tuned to the drums' Sa.

#include "audio/graph/audio_context.h"

#include <string_view>

// Plays the syllable `bol` at time t on a tabla whose base frequency is the folded Sa, at
// `gain`, accent 3, 2 or 1 (louder on stronger accents). An empty syllable plays nothing;
// an unknown one plays the closed stroke. Interface thread.
void playTablaBol(AudioContext& ctx, AudioNode& destination, std::string_view bol, double t, double baseFrequency,
                  double gain, int accent = 2);
