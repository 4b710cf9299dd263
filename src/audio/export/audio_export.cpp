#include "audio/export/audio_export.h"

#include "audio/engine/offline_engine.h"
#include "audio/export/tempo_map.h"
#include "audio/graph/render_quantum.h"
#include "rhythm/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Quieter than half a step of a 16-bit file: a block this quiet after the last bar ends the
// file, as everything has rung out.
constexpr float silence = 0.5f / 32768.0f;
// A sound that never falls silent (it should not exist) ends the file this long after the
// last bar.
constexpr double longestRingOut = 10.0;

using Frame = std::int64_t;

// The graph renders whole quanta and its clock moves by them, so the export renders whole quanta
// too: the engine's clock and the file's position never differ, and songs start and stop on
// quantum boundaries (within 3 ms of where the gap and the chosen length put them).
constexpr Frame quantum = RenderQuantum::frames;

Frame quantumAtOrAfter(Frame frame)
{
    return (frame + quantum - 1) / quantum * quantum;
}

Frame quantumAtOrBefore(Frame frame)
{
    return frame / quantum * quantum;
}

// One song's place in the file, in frames of the engine's clock.
struct SongSpan {
    const Song* song = nullptr;
    Frame play = 0;        // when the engine is asked to play it
    Frame cut = -1;        // when its last events have been planned and it is stopped; -1 ends by itself
    double timeZero = 0.0; // seconds: its first count-in click or first beat
    double end = 0.0;      // seconds: the end of its last bar, or of its chosen length
};

// Plans `song` from `start` up to `until`, as the engine will: the end of its last bar when it
// ends before, and its beats, from `origin` on, for the tempo map when one is asked for.
double planSong(const Song& song, double start, double until, double origin, std::vector<TempoBeat>* beats)
{
    Planner planner(song, start);
    for (const PlayEvent* event = planner.peek(); event != nullptr && event->time < until; event = planner.peek()) {
        const bool beatStart = (event->kind == EventKind::Beat || event->kind == EventKind::Count) && event->sub == 0;
        if (beats != nullptr && beatStart) {
            // The count-in counts in the first section's meter and tempo.
            const Rhythm& rhythm = song.sections[std::max(0, event->section)].rhythm;
            const int den = std::max(1, rhythm.den);
            beats->push_back({.time = event->time - origin,
                              .quarterBpm = event->bpm * 4 / den,
                              .num = rhythm.num,
                              .den = den,
                              .barStart = event->beat == 0});
        }
        planner.next();
    }
    return planner.time();
}

std::optional<std::string> invalid(const ExportRequest& request)
{
    if (std::ranges::find(exportRates, request.sampleRate) == std::end(exportRates))
        return "the sample rate must be 44.1 or 48 kHz";
    if (std::ranges::all_of(request.songs, [](const Song& song) { return song.sections.empty(); }))
        return "there is nothing to play";
    if (!std::isfinite(request.gapSeconds) || request.gapSeconds < 0)
        return "the gap between songs must be zero or more seconds";
    const bool needsLength = std::ranges::any_of(request.songs, playsOn);
    if (needsLength && (!std::isfinite(request.openSeconds) || request.openSeconds <= 0))
        return "a song that plays on needs a length";
    return std::nullopt;
}

ExportResult failed(std::string error)
{
    return ExportResult{.status = ExportStatus::failed, .error = std::move(error), .seconds = 0};
}

} // namespace

bool playsOn(const Song& song)
{
    return !song.sections.empty() &&
           (song.loop || std::ranges::any_of(song.sections, [](const Section& section) { return section.bars <= 0; }));
}

ExportResult exportAudio(const ExportRequest& request, ExportControl& control)
{
    if (const auto error = invalid(request))
        return failed(*error);
    AudioFileWriter file;
    if (const auto error = file.open(request.target, request.format, request.sampleRate))
        return failed(*error);

    const double rate = request.sampleRate;
    auto frameAt = [rate](double seconds) { return static_cast<Frame>(std::llround(seconds * rate)); };

    OfflineEngine offline(rate);
    AudioEngine& engine = offline.engine();
    Mix mix = request.mix;
    mix.drone.withTala = true; // it stops with the playback and rings out with the last stroke
    if (!request.drone)
        mix.drone.kind = droneKind::off;
    engine.setMix(wholeMixPatch(mix));
    OfflineAudioContext& ctx = offline.context();
    if (mix.drone.kind != droneKind::off)
        engine.startDrone();

    // Where each song goes: the next one's time zero follows the last one's end by the gap.
    std::vector<SongSpan> spans;
    std::vector<TempoBeat> beats;
    const double origin = AudioEngine::startDelay; // the first song's time zero
    double next = origin;
    for (const Song& song : request.songs) {
        if (song.sections.empty())
            continue;
        if (!spans.empty() && request.gapSeconds > 0) {
            // The gap is one bar of 4/4 in the tempo map, so that every song starts on a bar.
            beats.push_back({.time = spans.back().end - origin,
                             .quarterBpm = 240 / request.gapSeconds,
                             .num = 4,
                             .den = 4,
                             .barStart = true});
        }
        SongSpan span;
        span.song = &song;
        span.play = quantumAtOrAfter(frameAt(next - AudioEngine::startDelay));
        span.timeZero = static_cast<double>(span.play) / rate + AudioEngine::startDelay;
        double until = INFINITY;
        if (playsOn(song)) {
            // The last pump before the stop plans everything before the end.
            span.cut = std::max(span.play,
                                quantumAtOrBefore(frameAt(span.timeZero + request.openSeconds - engine.lookahead())));
            until = static_cast<double>(span.cut) / rate + engine.lookahead();
        }
        const double end = planSong(song, span.timeZero, until, origin, request.tempoMap ? &beats : nullptr);
        span.end = std::isfinite(until) ? until : end;
        next = span.end + request.gapSeconds;
        spans.push_back(span);
    }

    // The listener hears the voices this much after their time on the engine's clock.
    const Frame heard = frameAt(engine.outputDelay());
    const Frame first = frameAt(spans.front().timeZero) + heard;
    const Frame lastBar = frameAt(spans.back().end) + heard;
    const Frame latest = lastBar + frameAt(longestRingOut);
    const Frame tick = std::max<Frame>(1, frameAt(OfflineEngine::tickSeconds) / quantum) * quantum;

    std::vector<float> block(static_cast<std::size_t>(tick));
    std::size_t song = 0; // the next song to play
    Frame cut = -1;
    Frame clock = 0;
    Frame written = 0;
    while (true) {
        if (control.cancel.load(std::memory_order_relaxed))
            return ExportResult{.status = ExportStatus::cancelled, .error = {}, .seconds = 0};
        if (song < spans.size() && clock == spans[song].play) {
            engine.play(*spans[song].song);
            cut = spans[song].cut;
            ++song;
        }
        offline.tick();
        if (clock == cut) {
            engine.stop(false);
            cut = -1;
        }

        // Up to the next tick (about 20 ms), or to the next song or stop if that comes first.
        Frame count = tick;
        if (song < spans.size())
            count = std::min(count, spans[song].play - clock);
        if (cut > clock)
            count = std::min(count, cut - clock);
        const std::span<float> samples(block.data(), static_cast<std::size_t>(count));
        ctx.render(samples);
        const Frame from = std::clamp<Frame>(first - clock, 0, count);
        if (from < count) {
            if (const auto error = file.write(samples.subspan(static_cast<std::size_t>(from))))
                return failed(*error);
            written += count - from;
        }
        clock += count;
        control.progress.store(
            std::clamp(static_cast<double>(clock - first) / static_cast<double>(lastBar - first), 0.0, 1.0),
            std::memory_order_relaxed);

        const bool over = song == spans.size() && !engine.running() && clock >= lastBar;
        const bool quiet = std::ranges::all_of(samples, [](float sample) { return std::abs(sample) < silence; });
        if ((over && quiet) || clock >= latest)
            break;
    }
    if (const auto error = file.finish())
        return failed(*error);
    // The audio file is whole whatever becomes of the tempo map; only the map is missing then.
    if (request.tempoMap) {
        if (const auto error = writeTempoMap(tempoMapPath(request.target), beats))
            return failed("the tempo map could not be written: " + *error);
    }
    control.progress.store(1.0, std::memory_order_relaxed);
    return ExportResult{.status = ExportStatus::written, .error = {}, .seconds = static_cast<double>(written) / rate};
}
