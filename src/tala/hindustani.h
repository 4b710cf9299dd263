#pragma once
// Hindustani tāls built from their ṭhekās: one beat per mātrā with its accent, the vibhāg sign
// above it (X, 2, 0, 3 …), a clap on tālī and a wave on khālī, its vibhāg as its group and,
// for the tabla, the mātrā's bols. A layakārī other than plain time moves the bols into a
// layer that runs faster or slower than the mātrās.

#include <optional>
#include <string>
#include <vector>

#include "rhythm/rhythm.h"

// Another division of a tāl's mātrās into groups (Ektāl as 4 + 4 + 4).
struct AltGroups {
    std::string label;
    std::vector<int> groups;
};

struct Taal {
    std::string id;
    std::string name;
    int matras;
    std::string theka;              // vibhāgs split by "|", mātrās by spaces, syllables by "."
    std::vector<std::string> signs; // one per vibhāg: "X" sam, "0" khālī, "2" … "4" tālī
    std::string laya;               // where the tāl is heard
    std::optional<AltGroups> altGroups;
    std::optional<std::string> note;
};

struct Layakari {
    std::string id;
    std::string name;
    double ratio; // bols per mātrā
    std::string hint;
};

// The syllables of one mātrā ("Ti.Ra.Ki.Ta" is four); "-" is silent.
using Bol = std::vector<std::string>;
// The mātrās of one vibhāg.
using Vibhag = std::vector<Bol>;

struct HindustaniOptions {
    bool thekaVoice = true;              // the tabla plays the ṭhekā
    std::optional<std::string> layakari; // a layakārī id; absent or unknown is plain time
    bool altGrouping = false;            // group by the tāl's alternative division, if any
};

// A built tāl, or the reason it could not be built.
struct TaalBuild {
    std::optional<Rhythm> rhythm;
    std::string error;
};

// The constant tables, in the order the pickers list them. Row 1, Tīntāl, is the Tala screen's
// fallback; the layakārīs are not in order of speed.
const std::vector<Taal>& taals();
const std::vector<Layakari>& layakaris();

// The vibhāgs of a ṭhekā text, each a list of mātrās, each a list of syllables.
std::vector<Vibhag> parseTheka(const std::string& theka);

// A tāl with id "h:<tāl>". Fails only when the ṭhekā does not have the row's count of mātrās.
TaalBuild buildHindustaniTala(const Taal& taal, const HindustaniOptions& options);
