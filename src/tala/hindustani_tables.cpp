/*
 * Holds the tāl and layakārī tables as function-local statics built on first use. Each ṭhekā must
 * parse to exactly its row's mātrā count, or buildHindustaniTala fails, and each signs list gives
 * one sign per vibhāg. A "." joins syllables inside one mātrā, and a "-" mātrā still counts toward
 * the total.
 */
#include "tala/hindustani.h"

const std::vector<Taal>& taals() {
    // Tīntāl must stay first, because the settings fall back to index 0. Ektāl's "Dha.Ge
    // Ti.Ra.Ki.Ta" is two mātrās, giving six vibhāgs of two, 12 in all. Dīpchandī's 3+4+3+4 = 14
    // includes each "-". Rūpak's signs begin with "0", so its sam gets a wave but keeps the strong
    // accent.
    static const std::vector<Taal> table = {
        {"teentaal", "Tīntāl", 16,
         "Dha Dhin Dhin Dha | Dha Dhin Dhin Dha | Dha Tin Tin Ta | Ta Dhin Dhin Dha",
         {"X", "2", "0", "3"}, "vilambit, madhya, drut", std::nullopt, std::nullopt},
        {"ektaal", "Ektāl", 12,
         "Dhin Dhin | Dha.Ge Ti.Ra.Ki.Ta | Tu Na | Kat Ta | Dha.Ge Ti.Ra.Ki.Ta | Dhi Na",
         {"X", "0", "2", "0", "3", "4"}, "vilambit khayal, drut",
         AltGroups{"4 + 4 + 4", {4, 4, 4}}, std::nullopt},
        {"jhaptaal", "Jhaptāl", 10, "Dhi Na | Dhi Dhi Na | Ti Na | Dhi Dhi Na",
         {"X", "2", "0", "3"}, "madhya", std::nullopt, std::nullopt},
        {"rupak", "Rūpak", 7, "Tin Tin Na | Dhi Na | Dhi Na", {"0", "2", "3"}, "madhya",
         std::nullopt, "Sam falls on the khālī (wave) vibhāg, so the first sign is 0."},
        {"dadra", "Dādrā", 6, "Dha Dhi Na | Dha Ti Na", {"X", "0"}, "light classical, madhya",
         std::nullopt, std::nullopt},
        {"keherwa", "Keharvā", 8, "Dha Ge Na Ti | Na Ka Dhi Na", {"X", "0"},
         "light classical, folk", std::nullopt, std::nullopt},
        {"deepchandi", "Dīpchandī", 14, "Dha Dhin - | Dha Dha Tin - | Ta Tin - | Dha Dha Dhin -",
         {"X", "2", "0", "3"}, "thumri, madhya", std::nullopt, std::nullopt},
        {"dhamar", "Dhamār", 14, "Ka Dhi Ta Dhi Ta | Dha - | Ga Ti Ta | Ti Ta Ta -",
         {"X", "2", "0", "3"}, "dhamar (pakhawaj)", std::nullopt, std::nullopt},
        {"chautaal", "Chautāl", 12, "Dha Dha | Din Ta | Kit Dha | Din Ta | Tit Kat | Ga.Di Ga.N",
         {"X", "0", "2", "0", "3", "4"}, "dhrupad (pakhawaj)", std::nullopt, std::nullopt},
        {"sooltaal", "Sūltāl", 10, "Dha Dha | Din Ta | Kit Dha | Tit Kat | Ga.Di Ga.N",
         {"X", "0", "2", "3", "0"}, "dhrupad (pakhawaj)", std::nullopt, std::nullopt},
        {"teevra", "Tīvrā", 7, "Dha Din Ta | Tit Kat | Ga.Di Ga.N", {"X", "2", "3"},
         "dhrupad (pakhawaj)", std::nullopt, std::nullopt},
        {"jhoomra", "Jhūmrā", 14,
         "Dhin -.Dha Ti.Ra.Ki.Ta | Dhin Dhin Dha.Ge Ti.Ra.Ki.Ta | Tin -.Ta Ti.Ra.Ki.Ta | "
         "Dhin Dhin Dha.Ge Ti.Ra.Ki.Ta",
         {"X", "2", "0", "3"}, "ati-vilambit khayal", std::nullopt, std::nullopt},
        {"tilwada", "Tilvāḍā", 16,
         "Dha Ti.Ra.Ki.Ta Dhin Dhin | Dha Dha Tin Tin | Ta Ti.Ra.Ki.Ta Dhin Dhin | "
         "Dha Dha Dhin Dhin",
         {"X", "2", "0", "3"}, "vilambit khayal", std::nullopt, std::nullopt},
        {"adachautaal", "Āḍā Chautāl", 14,
         "Dhin Ti.Ra.Ki.Ta | Dhi Na | Tu Na | Kat Ta | Ti.Ra.Ki.Ta Dhi | Na Dhi | Dhi Na",
         {"X", "2", "0", "3", "0", "4", "0"}, "vilambit, madhya", std::nullopt, std::nullopt},
        {"addha", "Addhā (Sitārkhānī)", 16,
         "Dha Dhin - Dha | Dha Dhin - Dha | Dha Tin - Ta | Ta Dhin - Dha",
         {"X", "2", "0", "3"}, "thumri, ghazal, Punjabi ang", std::nullopt, std::nullopt},
    };
    return table;
}

const std::vector<Layakari>& layakaris() {
    // The ratio is bols per mātrā: Āḍ's 1.5 is 3 bols in 2 mātrās. Ṭhāh's ratio of 1 is what the
    // builder treats as plain time, so its bols stay on the beats.
    static const std::vector<Layakari> table = {
        {"thah", "Ṭhāh (barābar)", 1, "one bol per mātrā"},
        {"aad", "Āḍ", 1.5, "3 bols in 2 mātrās"},
        {"dugun", "Dugun", 2, "2 bols per mātrā"},
        {"kuad", "Kuāḍ", 1.25, "5 bols in 4 mātrās"},
        {"tigun", "Tigun", 3, "3 bols per mātrā"},
        {"biad", "Biāḍ", 1.75, "7 bols in 4 mātrās"},
        {"chaugun", "Chaugun", 4, "4 bols per mātrā"},
    };
    return table;
}
