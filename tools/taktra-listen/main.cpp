// taktra-listen: what the tuner hears in a recording. Plays a sound file (any rate, mono or
// more channels mixed down) into the tracker's input ring and ticks the tracker every 40 ms
// of audio time, printing one line per tick:
//   note:   time_s hz clarity      ("nan" for no pitch)
//   chord:  time_s name1,name2,…   (the chords the tuner shows, best first; "-" for none)
//   strike: time_s hz              (only on the ticks that report a stroke)
// The time is the end of the analysed window; the first tick is at 0.040 s.

#include "tuner/chord_profile.h"
#include "tuner/pitch_tracker.h"

#include <sndfile.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t ringLength = 65536;

struct Options {
    TrackerMode mode = TrackerMode::Note;
    double a4 = 440;
    double minClarity = 0.88;
    std::string path;
};

const char* const usage = "usage: taktra-listen [--mode note|chord|strike] [--a4 HZ] [--min-clarity 0..1] FILE";

std::optional<double> number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The options, or a one-line complaint.
std::optional<Options> parse(int argc, char** argv, std::string& complaint)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--mode" || arg == "--a4" || arg == "--min-clarity";
        if (takesValue && i + 1 >= argc) {
            complaint = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        if (arg == "--mode") {
            const std::string_view mode = argv[++i];
            if (mode == "note")
                options.mode = TrackerMode::Note;
            else if (mode == "chord")
                options.mode = TrackerMode::Chord;
            else if (mode == "strike")
                options.mode = TrackerMode::Strike;
            else {
                complaint = "unknown mode \"" + std::string(mode) + "\": note, chord or strike";
                return std::nullopt;
            }
        } else if (arg == "--a4") {
            const std::optional<double> a4 = number(argv[++i]);
            if (!a4 || *a4 < 300 || *a4 > 600) {
                complaint = "--a4 takes a frequency from 300 to 600 Hz";
                return std::nullopt;
            }
            options.a4 = *a4;
        } else if (arg == "--min-clarity") {
            const std::optional<double> clarity = number(argv[++i]);
            if (!clarity || *clarity < 0 || *clarity > 1) {
                complaint = "--min-clarity takes a number from 0 to 1";
                return std::nullopt;
            }
            options.minClarity = *clarity;
        } else if (arg.starts_with("--") || !options.path.empty()) {
            complaint = usage;
            return std::nullopt;
        } else {
            options.path = arg;
        }
    }
    if (options.path.empty()) {
        complaint = usage;
        return std::nullopt;
    }
    return options;
}

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

int main(int argc, char** argv)
{
    std::string complaint;
    const std::optional<Options> options = parse(argc, argv, complaint);
    if (!options) {
        std::fprintf(stderr, "taktra-listen: %s\n", complaint.c_str());
        return 2;
    }

    SF_INFO info{};
    const std::unique_ptr<SNDFILE, FileCloser> file(sf_open(options->path.c_str(), SFM_READ, &info));
    if (!file) {
        std::fprintf(stderr, "taktra-listen: %s: %s\n", options->path.c_str(), sf_strerror(nullptr));
        return 1;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        std::fprintf(stderr, "taktra-listen: %s: no audio in the file\n", options->path.c_str());
        return 1;
    }
    const double rate = info.samplerate;

    SampleRing ring(ringLength);
    PitchTracker tracker;
    tracker.mode = options->mode;
    tracker.a4 = options->a4;
    tracker.minClarity = options->minClarity;
    ChordProfile chords;
    double now = 0;
    tracker.onFrame = [&](const PitchFrame& frame) {
        if (options->mode == TrackerMode::Note) {
            if (frame.hz)
                std::printf("%.3f %.2f %.2f\n", now, *frame.hz, frame.clarity);
            else
                std::printf("%.3f nan %.2f\n", now, frame.clarity);
        } else if (options->mode == TrackerMode::Chord) {
            if (frame.chroma)
                chords.add(*frame.chroma);
            std::string names;
            for (const ChordCandidate& chord : chords.chords())
                names += (names.empty() ? "" : ",") + chord.name;
            std::printf("%.3f %s\n", now, names.empty() ? "-" : names.c_str());
        }
    };
    tracker.onStrike = [&](double hz) { std::printf("%.3f %.2f\n", now, hz); };
    tracker.listen(ring, rate);

    // Each tick plays the file up to the tick's time into the ring, mixed down to one channel.
    std::vector<float> frames;
    std::vector<float> mono;
    std::int64_t played = 0;
    for (std::int64_t tick = 1;; ++tick) {
        const auto until = static_cast<std::int64_t>(std::llround(tick * PitchTracker::tickSeconds * rate));
        const std::int64_t wanted = until - played;
        frames.resize(static_cast<std::size_t>(wanted * info.channels));
        const sf_count_t got = sf_readf_float(file.get(), frames.data(), wanted);
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
            std::fprintf(stderr, "taktra-listen: %s: %s\n", options->path.c_str(), sf_strerror(file.get()));
            return 1;
        }
        if (got < wanted)
            break; // the file ends before this tick's window does
        mono.assign(static_cast<std::size_t>(got), 0.0f);
        for (sf_count_t n = 0; n < got; ++n) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += frames[static_cast<std::size_t>(n * info.channels + c)];
            mono[static_cast<std::size_t>(n)] = sum / static_cast<float>(info.channels);
        }
        ring.write(mono);
        played = until;
        now = tick * PitchTracker::tickSeconds;
        tracker.tick();
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
