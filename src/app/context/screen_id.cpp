/*
 * Converts between screen ids, their stored tab texts and playback sources, using the screen
 * table.
 */
#include "app/context/screen_id.h"

#include <algorithm>

std::string screenText(ScreenId id)
{
    // Indexes the table by the enum's value, so table order must match enum order.
    return screenEntries[static_cast<std::size_t>(id)].text;
}

std::optional<ScreenId> screenFromText(const std::string& text)
{
    const auto entry =
        std::find_if(screenEntries.begin(), screenEntries.end(), [&](const ScreenEntry& e) { return text == e.text; });
    return entry == screenEntries.end() ? std::nullopt : std::optional(entry->id);
}

ScreenId screenOfSource(PlaySource source)
{
    switch (source) {
    case PlaySource::Metronome:
        return ScreenId::Metronome;
    case PlaySource::Song:
        return ScreenId::Songs;
    case PlaySource::Setlist:
        return ScreenId::Setlists;
    case PlaySource::Tala:
        return ScreenId::Tala;
    }
    // Out-of-range source values fall back to the Metronome screen.
    return ScreenId::Metronome;
}
