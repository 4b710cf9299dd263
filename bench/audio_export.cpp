// The audio export's speed and memory: a minute of each dense cycle with the tanpura under it,
// exported to a 16-bit WAV file, reported in seconds of audio per second; and a 10-minute
// song map exported to FLAC, with the process's peak memory before and after (the export
// streams to the file, so the peak must not grow with the song's length).

#include <benchmark/benchmark.h>

#include "audio/export/audio_export.h"
#include "dense_songs.h"
#include "rhythm/meter.h"

#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path target(const std::string& name)
{
    return fs::temp_directory_path() / ("taktra-bench-" + std::to_string(::getpid()) + "-" + name);
}

double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void exportMinute(benchmark::State& state, const Song& song)
{
    ExportRequest request;
    request.songs = {song};
    request.openSeconds = 60;
    request.mix.drone = DroneSettings{"tanpura", "pa", 0.35, true};
    request.drone = true;
    request.target = target("minute.wav");
    double seconds = 0;
    for (auto _ : state) {
        ExportControl control;
        const ExportResult result = exportAudio(request, control);
        if (result.status != ExportStatus::written)
            state.SkipWithError(result.error.c_str());
        seconds += result.seconds;
    }
    fs::remove(request.target);
    state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_ExportDenseCarnaticWithTanpura(benchmark::State& state)
{
    exportMinute(state, denseCarnatic());
}
BENCHMARK(BM_ExportDenseCarnaticWithTanpura)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportTintalChaugunWithTanpura(benchmark::State& state)
{
    exportMinute(state, tablaChaugun());
}
BENCHMARK(BM_ExportTintalChaugunWithTanpura)->Unit(benchmark::kMillisecond)->Iterations(2);

// 4/4 with eighth-note subdivisions at 120, 300 bars: ten minutes.
void BM_ExportTenMinuteSong(benchmark::State& state)
{
    Rhythm eighths = buildMeter(4, 4);
    for (Beat& beat : eighths.beats)
        beat.subs = 2;
    Song song = liveSong(eighths, 120);
    song.sections[0].bars = 300;
    ExportRequest request;
    request.songs = {song};
    request.format = AudioFileFormat::flac;
    request.target = target("ten-minutes.flac");
    const double before = peakMegabytes();
    double seconds = 0;
    for (auto _ : state) {
        ExportControl control;
        seconds = exportAudio(request, control).seconds;
    }
    state.counters["file_s"] = seconds;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(request.target)) / 1e6;
    state.counters["peak_rss_before_MB"] = before;
    state.counters["peak_rss_after_MB"] = peakMegabytes();
    fs::remove(request.target);
}
BENCHMARK(BM_ExportTenMinuteSong)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
