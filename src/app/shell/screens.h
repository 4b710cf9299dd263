#pragma once
// The program's screens in tab order, and how each is made. A screen exists only while shown:
// the shell makes it afresh from the shared state each time its tab is chosen.
// Interface thread only.

#include <QString>

#include <array>
#include <string>

class AppContext;
class QWidget;

struct ScreenEntry {
    const char* id;     // the value of the settings' `tab`
    const char* name;   // the tab's name
};

inline constexpr std::array<ScreenEntry, 5> screenEntries{{
    {"metronome", "Metronome"},
    {"songs", "Song maps"},
    {"setlists", "Setlists"},
    {"tuner", "Tuner"},
    {"tala", "Tala"},
}};

// A new screen for `id`; nothing for an id that names no screen (the main area stays empty).
QWidget* makeScreen(const std::string& id, AppContext& context);

// The screen that a playback source belongs to ("song" to "songs"); empty when none does.
std::string screenOfSource(const std::string& source);
