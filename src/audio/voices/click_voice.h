#pragma once
// The metronome's click voice: ten synthesised click sounds, each at three accent levels.

#include "audio/graph/audio_context.h"

#include <array>
#include <string_view>

struct ClickSound {
    std::string_view id;
    std::string_view name; // shown in the sound picker
    std::string_view hint; // shown beneath the name
};

inline constexpr std::array<ClickSound, 10> clickSounds{{
    {"wood", "Wood block", "warm, classic"},
    {"click", "Studio click", "crisp, cuts through a band"},
    {"beep", "Electronic beep", "clear pitch, accent an octave up"},
    {"clave", "Clave", "bright"},
    {"rim", "Rim and kick", "kick on the one, rim on the beats"},
    {"cowbell", "Cowbell", "loud, for drummers"},
    {"tick", "Mechanical tick", "like a pendulum metronome"},
    {"bell", "Soft bell", "gentle, for slow practice"},
    {"shaker", "Shaker", "airy, unobtrusive"},
    {"soft", "Soft thump", "low, felt more than heard"},
}};

// Plays click sound `soundId` at time t with accent 3 (strong), 2 (normal) or 1 (soft) at
// `level`. Accent 0, a level of 0 or less, or an unknown id make no sound and no node.
// Interface thread.
void playClick(AudioContext& ctx, AudioNode& destination, std::string_view soundId, double t, int accent, double level);
