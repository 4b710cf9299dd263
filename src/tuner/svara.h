#pragma once
// The twelve svaras placed against Sa, the tonic, and the kattai number of a Sa.
// Sa is always given by the caller, in Hz. Pure functions; any thread.

#include <array>
#include <string>
#include <string_view>

struct Svara {
    std::string_view carnatic;
    std::string_view hindustani;
    // One letter; lower case for the lower of a svara's two forms, upper case for the higher.
    std::string_view shortForm;
};

// Index = semitones above Sa.
inline constexpr std::array<Svara, 12> svaraTable{{
    {"Ṣaḍjam", "Sa", "S"},
    {"Śuddha Ṛṣabham (R1)", "Komal Re", "r"},
    {"Catuśruti Ṛṣabham (R2) / Śuddha Gāndhāram (G1)", "Shuddh Re", "R"},
    {"Sādhāraṇa Gāndhāram (G2) / Ṣaṭśruti Ṛṣabham (R3)", "Komal Ga", "g"},
    {"Antara Gāndhāram (G3)", "Shuddh Ga", "G"},
    {"Śuddha Madhyamam (M1)", "Shuddh Ma", "m"},
    {"Prati Madhyamam (M2)", "Tivra Ma", "M"},
    {"Pañcamam", "Pa", "P"},
    {"Śuddha Dhaivatam (D1)", "Komal Dha", "d"},
    {"Catuśruti Dhaivatam (D2) / Śuddha Niṣādam (N1)", "Shuddh Dha", "D"},
    {"Kaiśiki Niṣādam (N2) / Ṣaṭśruti Dhaivatam (D3)", "Komal Ni", "n"},
    {"Kākali Niṣādam (N3)", "Shuddh Ni", "N"},
}};

struct SvaraPosition {
    int index = 0;  // row of svaraTable
    int cents = 0;  // -50..+50
    int sthayi = 0; // register: 0 from Sa upwards, -1 mandra, +1 tāra
};

// The register follows the nearest svara: 40 cents below the upper Sa is tāra Sa at -40.
SvaraPosition svaraPosition(double hz, double sa);

// "1 kattai", "4½ kattai": the kattai number of the note nearest to hz, always against
// A4 = 440 Hz whatever concert A the tuner uses. The octave does not matter.
std::string kattaiName(double hz);
