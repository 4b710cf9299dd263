#pragma once
// The count-in voice: a short high sine, higher on the strong count.

#include "audio/graph/audio_context.h"

// Plays one count-in click at time t: 1568 Hz for accent 3, 1175 Hz otherwise, peak
// 0.55 × level. Interface thread.
void playCountIn(AudioContext& ctx, AudioNode& destination, double t, int accent, double level);
