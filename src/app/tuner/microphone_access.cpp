/*
 * Gives the system's input access, plus one shared copy that stays in use until a caller assigns
 * another.
 */
#include "app/tuner/microphone_access.h"

MicrophoneAccess systemMicrophone()
{
    return {[](PitchListening& listening, const std::string& device) { return listening.start(device); },
            [] { return MicrophoneCapture::inputs(); }};
}

MicrophoneAccess& tunerMicrophone()
{
    static MicrophoneAccess access = systemMicrophone();
    return access;
}
