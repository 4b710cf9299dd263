#pragma once
// The user's settings: everything the main screens keep across restarts besides the songs
// and setlists. One record per installation, owned by the shell.

#include <string>

#include "audio/mix.h"
#include "rhythm/meter.h"
#include "rhythm/song.h"

struct Settings {
    Mix mix = defaultMix;
    Rhythm rhythm = buildMeter(4, 4);            // the Metronome screen's rhythm
    double bpm = 100;                            // the Metronome screen's tempo, one decimal
    Automation automation = defaultAutomation(); // the Metronome screen's practice automation
    int countInBars = 0;                         // the Metronome screen's count-in, 0 to 4
    double a4 = 440;                             // reference pitch in Hz; kept, not shown
    double saHz = 261.63;                        // kept, not shown: the Sa in use is mix.sa
    std::string tab = "metronome";               // "metronome", "songs", "setlists", "tuner", "tala"
    // Members of a newer version, of the settings and of their mix, as JSON object texts: a
    // save writes them back as they were read.
    std::string unknownMembers{};
    std::string unknownMixMembers{};
};
