#pragma once
// The program's screens in tab order, with the texts the settings' `tab` stores for them and
// the names their tabs show. The stored text is mapped here and nowhere else.

#include "app/context/play_source.h"

#include <array>
#include <optional>
#include <string>

enum class ScreenId { Metronome, Songs, Setlists, Tuner, Tala };

struct ScreenEntry {
    ScreenId id;
    const char* text; // the value of the settings' `tab`
    const char* name; // the tab's name
};

inline constexpr std::array<ScreenEntry, 5> screenEntries{{
    {ScreenId::Metronome, "metronome", "Metronome"},
    {ScreenId::Songs, "songs", "Song maps"},
    {ScreenId::Setlists, "setlists", "Setlists"},
    {ScreenId::Tuner, "tuner", "Tuner"},
    {ScreenId::Tala, "tala", "Tala"},
}};

// The stored text of a screen ("songs").
std::string screenText(ScreenId id);
// The screen a stored text names; nothing for a text that names no screen.
std::optional<ScreenId> screenFromText(const std::string& text);
// The screen a playback source belongs to (a song map's to Song maps).
ScreenId screenOfSource(PlaySource source);
