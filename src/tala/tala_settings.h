#pragma once
// The Tala screen's own settings: which family is shown, the Carnatic and the Hindustani
// choices and the tempo, and the rhythm they make.

#include <string>

#include "rhythm/rhythm.h"
#include "tala/carnatic.h"
#include "tala/hindustani.h"

struct TalaSettings {
    std::string family = "carnatic"; // "carnatic" or "hindustani"
    std::string cTala = "triputa";   // a sūḷādi tāḷa id or a chāpu id
    std::string jati = "chatusra";   // a jāti id
    int nadai = 4;                   // 3, 4, 5, 7 or 9
    int kalai = 1;                   // 1 or 2
    bool solkattu = true;            // the mridangam plays the solkattu
    std::string hTaal = "teentaal";  // a tāl id
    std::string layakari = "thah";   // a layakārī id
    bool theka = true;               // the tabla plays the ṭhekā
    bool altGrouping = false;        // the tāl's alternative grouping, where it has one
    double bpm = 70;                 // beats of the built rhythm per minute
    bool operator==(const TalaSettings&) const = default;
};

// Whether the settings play the Hindustani side.
bool isHindustani(const TalaSettings& settings);
// The chosen chāpu; null when the Carnatic tāḷa is a sūḷādi tāḷa (with jāti, naḍai and kaḷai).
const ChapuTala* chosenChapu(const TalaSettings& settings);
// The chosen sūḷādi tāḷa; Triputa when `cTala` names none.
const SuladiTala& chosenSuladi(const TalaSettings& settings);
// The chosen tāl; Tīntāl when `hTaal` names none.
const Taal& chosenTaal(const TalaSettings& settings);

// The rhythm the settings describe. An unknown tāḷa plays Triputa, an unknown tāl Tīntāl.
Rhythm rhythmFromTalaSettings(const TalaSettings& settings);
