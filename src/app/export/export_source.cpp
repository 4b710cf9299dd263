/*
 * Turns each exportable thing into an ExportSource whose name is fit to use as a file name. It
 * then combines a source with the dialog's choices, the mix and the target path into the
 * ExportRequest. The tala and metronome sources each hold one live song made by liveSong.
 * exportRequest bounds that song by giving every section the chosen count of bars or cycles.
 */
#include "app/export/export_source.h"

#include "app/widgets/tempo_text.h"

#include <algorithm>
#include <string_view>

namespace {

// A name any file system takes: no folder separators or characters some systems refuse.
std::string fileName(std::string name, const std::string& fallback)
{
    // Each listed character becomes a hyphen. Example: "A/B: take?" becomes "A-B- take-".
    std::ranges::replace_if(
        name, [](char c) { return std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos; }, '-');
    // Leading dots and spaces are dropped. A name made only of them ends up empty and takes the
    // fallback.
    while (!name.empty() && (name.front() == '.' || name.front() == ' '))
        name.erase(name.begin());
    return name.empty() ? fallback : name;
}

} // namespace

ExportSource songSource(const Song& song)
{
    return ExportSource{.kind = ExportSource::Kind::song, .name = fileName(song.name, "Song map"), .songs = {song}};
}

ExportSource setlistSource(const Setlist& setlist, const std::vector<Song>& songs)
{
    ExportSource source{.kind = ExportSource::Kind::setlist, .name = fileName(setlist.name, "Setlist")};
    for (const std::string& id : setlist.songIds) {
        // Each setlist entry is looked up by id in turn, so an id listed twice adds its song
        // twice.
        const auto song = std::ranges::find(songs, id, &Song::id);
        if (song != songs.end())
            source.songs.push_back(*song);
    }
    return source;
}

ExportSource talaSource(const Rhythm& rhythm, double bpm, bool drone)
{
    return ExportSource{.kind = ExportSource::Kind::tala,
                        .name = fileName(rhythm.name + " " + tempoText(bpm).toStdString() + " bpm", "Tala"),
                        .songs = {liveSong(rhythm, bpm)},
                        .drone = drone};
}

ExportSource metronomeSource(const Settings& settings)
{
    const Rhythm& rhythm = settings.rhythm;
    return ExportSource{
        .kind = ExportSource::Kind::metronome,
        .name = fileName("Click " + rhythm.name + " " + tempoText(settings.bpm).toStdString() + " bpm", "Click"),
        .songs = {liveSong(rhythm, settings.bpm, settings.automation, settings.countInBars)},
        .drone = false};
}

bool asksBars(const ExportSource& source)
{
    return source.kind == ExportSource::Kind::tala || source.kind == ExportSource::Kind::metronome;
}

bool asksLength(const ExportSource& source)
{
    // The tala and the metronome are bounded by bars or cycles instead, so they are never asked
    // for a length even though their live song plays on.
    return !asksBars(source) && std::ranges::any_of(source.songs, playsOn);
}

ExportRequest exportRequest(const ExportSource& source, const ExportChoices& choices, const Mix& mix,
                            const std::filesystem::path& target)
{
    ExportRequest request;
    request.songs = source.songs;
    if (asksBars(source)) {
        // The live song plays on without end: here it ends after the chosen bars or cycles.
        for (Song& song : request.songs) {
            for (Section& section : song.sections)
                section.bars = std::clamp(choices.bars, 1, 999);
        }
    }
    request.gapSeconds = choices.gapSeconds;
    request.openSeconds = choices.openSeconds;
    request.mix = mix;
    request.drone = source.drone;
    request.sampleRate = choices.sampleRate;
    request.format = choices.format;
    request.target = target;
    request.tempoMap = choices.tempoMap;
    return request;
}

std::string fileExtension(AudioFileFormat format)
{
    // Both WAV formats share the one extension.
    return format == AudioFileFormat::flac ? ".flac" : ".wav";
}
