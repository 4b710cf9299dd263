#pragma once
// How the Tuner screen reaches an input: opening it for a listening and listing what the
// system offers. The system's microphone unless a test or a tool puts another source in its
// place for the screens made after. Interface thread only.

#include "app/tuner/pitch_listening.h"
#include "audio/graph/microphone_capture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MicrophoneAccess {
    // Starts `listening` on the input with this id (empty: the default one); the system's own
    // message when it cannot be opened.
    std::function<std::optional<std::string>(PitchListening& listening, const std::string& device)> open;
    // The inputs the system offers now.
    std::function<std::vector<AudioInput>()> inputs;
};

// The system's microphone.
MicrophoneAccess systemMicrophone();
// What the next Tuner screen listens through: systemMicrophone() until replaced.
MicrophoneAccess& tunerMicrophone();
