/*
 * Reads the stored strings of TunerSettings into a tracker mode, a tuning row and a svara name,
 * each with a fallback when the string matches nothing.
 */
#include "tuner/tuner_settings.h"

#include "tuner/svara.h"

#include <algorithm>

TrackerMode trackerMode(const TunerSettings& settings)
{
    if (settings.mode == tunerMode::chord)
        return TrackerMode::Chord;
    if (settings.mode == tunerMode::strike)
        return TrackerMode::Strike;
    return TrackerMode::Note;
}

const Tuning& chosenTuning(const TunerSettings& settings)
{
    const std::vector<Tuning>& rows = tunings();
    const auto found = std::ranges::find(rows, settings.tuning, &Tuning::id);
    return found != rows.end() ? *found : rows.front();
}

std::string_view svaraName(const TunerSettings& settings, int index)
{
    // The modulo keeps a non-negative index inside the table, so 14 names row 2.
    const Svara& svara = svaraTable[static_cast<std::size_t>(index) % svaraTable.size()];
    return settings.svaraStyle == svaraStyle::hindustani ? svara.hindustani : svara.carnatic;
}
