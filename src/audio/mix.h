#pragma once
// The sound settings: click sounds, levels, Sa, the tala-beat instruments and the drone.
// Stored with the user's settings; the engine keeps its own current copy.

#include <string>

#include "audio/drone_settings.h"

struct Mix {
    std::string sound = "wood";           // click sound of beats and subdivisions (western)
    std::string polySound = "clave";      // click sound of the polyrhythm clicks
    double volume = 0.85;                 // master gain, 0 to 1
    double beat = 1;                      // level of beats and the count-in, 0 to 1
    double sub = 0.6;                     // level of subdivisions, 0 to 1
    double poly = 0.7;                    // level of polyrhythm clicks, 0 to 1
    double drums = 0.9;                   // level of drum syllables, 0 to 1
    bool clicksWithDrums = true;          // a beat with a drum syllable also sounds its click
    double sa = 261.63;                   // the tonic in Hz
    bool flash = false;                   // flash the screen on the first beat of each bar
    std::string carnaticBeat = "talam";   // tala-beat instrument of Carnatic rhythms
    std::string hindustaniBeat = "tabla"; // tala-beat instrument of Hindustani rhythms
    DroneSettings drone;
};

inline const Mix defaultMix{};
