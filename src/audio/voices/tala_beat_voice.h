#pragma once
// The tala-beat voice: marks each beat of a Carnatic or Hindustani rhythm on one of eight
// instruments, with a different stroke for each level.

#include "audio/graph/audio_context.h"

#include <array>
#include <string_view>

struct TalaInstrument {
    std::string_view id;
    std::string_view family; // "carnatic" or "hindustani"
    std::string_view name;
    std::string_view hint; // shown under the name and as its tooltip
};

inline constexpr std::array<TalaInstrument, 8> talaInstruments{{
    {"talam", "carnatic", "Tāḷam (jalra)", "hand cymbals: ring on claps, muted on counts and waves"},
    {"mridangam", "carnatic", "Mridangam", "dheem on samam, nam on aṅgas, ta on counts"},
    {"ghatam", "carnatic", "Ghatam", "clay pot: gumki bass on samam, bright ta on beats"},
    {"kanjira", "carnatic", "Kanjira", "frame drum with jingles"},
    {"tabla", "hindustani", "Tabla", "dha on sam, dhin on tālī, ti on khālī and counts"},
    {"pakhawaj", "hindustani", "Pakhawaj", "deep barrel drum of dhrupad"},
    {"manjira", "hindustani", "Manjira", "small cymbals: ring on tālī, muted on khālī"},
    {"dholak", "hindustani", "Dholak", "folk barrel drum: bass on sam, slaps on beats"},
}};

// Plays one stroke of `instrumentId` at time t for level 3, 2 or 1, tuned to `sa` (as set;
// folded here) at `gain`. Level 0, a gain of 0 or less, or an unknown id play nothing.
// Interface thread.
void playTalaBeat(AudioContext& ctx, AudioNode& destination, std::string_view instrumentId, double t, int level,
                  double sa, double gain);
