#include "tala/kriya.h"

std::optional<KriyaMarkText> kriyaMarkText(const std::string& kriya)
{
    if (kriya == kClap)
        return KriyaMarkText{"👏", "clap (tālī / ghātam)", "clap", false};
    if (kriya == kWave)
        return KriyaMarkText{"👋", "wave (khālī / visarjitam)", "wave", false};
    for (std::size_t i = 0; i < fingerCounts.size(); ++i) {
        if (kriya != fingerCounts[i])
            continue;
        const std::string digit = std::to_string(i + 1);
        // The finger tag has no spoken label of its own; it says what its tooltip says.
        return KriyaMarkText{digit, "finger count " + digit, "finger count " + digit, true};
    }
    return std::nullopt;
}
