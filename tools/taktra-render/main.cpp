// taktra-render: renders one of the program's sounds offline into a mono WAV or FLAC file and
// prints its peak and RMS. A developer tool for listening to and inspecting the voices; each
// mode is one function, so that new modes are one more row in `modes`. Songs, talas and song
// files are exported by the program's own audio export, so the tool hears what it writes.

#include "audio/export/audio_export.h"
#include "audio/graph/offline_audio_context.h"
#include "audio/mix.h"
#include "audio/voices/bol.h"
#include "audio/voices/click_voice.h"
#include "audio/voices/count_in_voice.h"
#include "audio/voices/drone.h"
#include "audio/voices/mridangam_voice.h"
#include "audio/voices/tabla_voice.h"
#include "audio/voices/tala_beat_voice.h"
#include "library/song_file.h"
#include "rhythm/meter.h"
#include "tala/carnatic.h"
#include "tala/find_row.h"
#include "tala/hindustani.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sndfile.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// What every mode shares: the sample rate, Sa, the file format; and the drone that sounds
// under a song ("off", "tanpura" or "shruti") with its second note.
struct RenderOptions {
    double sampleRate = 48000;
    double sa = defaultMix.sa;
    AudioFileFormat format = AudioFileFormat::wav16;
    DroneSettings drone;
};

// Strokes start a little after 0 and are rendered long enough for the longest to ring out.
constexpr double strokeStart = 0.05;
constexpr double strokeSeconds = 1.5;

using Arguments = std::vector<std::string>;
using Samples = std::vector<float>;
// What a mode makes: samples rendered here, or songs for the export to play.
using Render = std::variant<Samples, ExportRequest>;

std::optional<int> toInt(const std::string& text)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? std::optional(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<double> toDouble(const std::string& text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        return used == text.size() && std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

// Renders one stroke scheduled by `play` at strokeStart.
Samples renderStroke(const RenderOptions& options, const std::function<void(AudioContext&, AudioNode&)>& play)
{
    OfflineAudioContext ctx(options.sampleRate);
    play(ctx, ctx.destination());
    return ctx.render(static_cast<std::size_t>(strokeSeconds * options.sampleRate));
}

// click <sound id> <accent 1..3>
std::optional<Render> renderClick(const RenderOptions& options, const Arguments& args)
{
    const auto accent = args.size() == 2 ? toInt(args[1]) : std::nullopt;
    if (!accent || std::ranges::find(clickSounds, args[0], &ClickSound::id) == clickSounds.end())
        return std::nullopt;
    return renderStroke(
        options, [&](AudioContext& ctx, AudioNode& out) { playClick(ctx, out, args[0], strokeStart, *accent, 1.0); });
}

// count-in <accent>
std::optional<Render> renderCountIn(const RenderOptions& options, const Arguments& args)
{
    const auto accent = args.size() == 1 ? toInt(args[0]) : std::nullopt;
    if (!accent)
        return std::nullopt;
    return renderStroke(options, [&](AudioContext& ctx, AudioNode& out) {
        playCountIn(ctx, out, strokeStart, *accent, defaultMix.beat);
    });
}

// tabla|mridangam <bol> [accent]
template <auto playBol>
std::optional<Render> renderBol(const RenderOptions& options, const Arguments& args)
{
    const auto accent = args.size() == 2 ? toInt(args[1]) : std::optional(2);
    if (args.empty() || args.size() > 2 || !accent)
        return std::nullopt;
    return renderStroke(options, [&](AudioContext& ctx, AudioNode& out) {
        playBol(ctx, out, args[0], strokeStart, foldToSaOctave(options.sa), defaultMix.drums, *accent);
    });
}

// tala-beat <instrument id> <level>
std::optional<Render> renderTalaBeat(const RenderOptions& options, const Arguments& args)
{
    const auto level = args.size() == 2 ? toInt(args[1]) : std::nullopt;
    if (!level || std::ranges::find(talaInstruments, args[0], &TalaInstrument::id) == talaInstruments.end())
        return std::nullopt;
    return renderStroke(options, [&](AudioContext& ctx, AudioNode& out) {
        playTalaBeat(ctx, out, args[0], strokeStart, *level, options.sa, defaultMix.beat);
    });
}

// drone tanpura|shruti <seconds> [pa|ma|ni]
std::optional<Render> renderDrone(const RenderOptions& options, const Arguments& args)
{
    const double seconds = args.size() >= 2 ? toDouble(args[1]).value_or(0.0) : 0.0;
    const std::string note = args.size() == 3 ? args[2] : "pa";
    if (seconds <= 0 || args.size() > 3 || (args[0] != droneKind::tanpura && args[0] != droneKind::shruti) ||
        std::ranges::find(droneRatios, note, &DroneRatio::note) == droneRatios.end())
        return std::nullopt;

    OfflineAudioContext ctx(options.sampleRate);
    Drone drone(ctx, ctx.destination());
    drone.start(args[0], options.sa, note, DroneSettings{}.volume);
    // Pluck as the engine's ticks would, every 100 ms at the least.
    const auto total = static_cast<std::size_t>(seconds * options.sampleRate);
    const auto block = static_cast<std::size_t>(0.1 * options.sampleRate);
    Samples samples(total);
    for (std::size_t done = 0; done < total; done += block) {
        drone.pluckDue();
        ctx.render(std::span(samples).subspan(done, std::min(block, total - done)));
    }
    return samples;
}

// The rhythm named on the command line: a meter ("7/8"), a Carnatic tāḷa
// ("c:<tāḷa>:<jāti>[:<naḍai>]", spoken in solkattu) or a Hindustani tāl
// ("h:<tāl>[:<layakārī>]"). Nothing when the name is not understood.
std::optional<Rhythm> namedRhythm(const std::string& name)
{
    std::vector<std::string> parts;
    std::stringstream pieces(name);
    for (std::string part; std::getline(pieces, part, name.find('/') != std::string::npos ? '/' : ':');)
        parts.push_back(part);
    if (parts.size() == 2 && name.find('/') != std::string::npos) {
        const auto num = toInt(parts[0]);
        const auto den = toInt(parts[1]);
        if (!num || !den || *num < 1 || *num > 32 || (*den != 2 && *den != 4 && *den != 8 && *den != 16))
            return std::nullopt;
        return buildMeter(*num, *den);
    }
    if (parts.size() >= 3 && parts.size() <= 4 && parts[0] == "c") {
        const SuladiTala* tala = findRow(suladiTalas(), parts[1]);
        SuladiOptions options;
        options.solkattu = true;
        options.nadai = parts.size() == 4 ? toInt(parts[3]).value_or(0) : 4;
        if (tala == nullptr || !findRow(jatis(), parts[2]))
            return std::nullopt;
        return buildSuladiTala(*tala, parts[2], options);
    }
    if (parts.size() >= 2 && parts.size() <= 3 && parts[0] == "h") {
        const Taal* taal = findRow(taals(), parts[1]);
        HindustaniOptions options;
        if (parts.size() == 3)
            options.layakari = parts[2];
        return taal != nullptr ? buildHindustaniTala(*taal, options).rhythm : std::nullopt;
    }
    return std::nullopt;
}

// `song` exported through the engine, as the program plays it; one that plays on (a live song,
// an open-ended section, a loop) for `seconds`.
ExportRequest exportOf(const Song& song, double seconds)
{
    ExportRequest request;
    request.songs = {song};
    request.openSeconds = seconds;
    return request;
}

// song <meter or tala> <bpm> <seconds>
std::optional<Render> renderSong(const RenderOptions&, const Arguments& args)
{
    if (args.size() != 3)
        return std::nullopt;
    const auto rhythm = namedRhythm(args[0]);
    const auto bpm = toDouble(args[1]);
    const auto seconds = toDouble(args[2]);
    if (!rhythm || !bpm || *bpm < 10 || *bpm > 600 || !seconds || *seconds <= 0)
        return std::nullopt;
    return exportOf(liveSong(*rhythm, *bpm), *seconds);
}

// A file that cannot be rendered, said in words instead of the usage text.
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// song-file <file.json> <song number from 1> <seconds, for a song that plays on>
std::optional<Render> renderSongFile(const RenderOptions&, const Arguments& args)
{
    if (args.size() != 3)
        return std::nullopt;
    std::ifstream file(args[0], std::ios::binary);
    if (!file)
        throw RenderError(args[0] + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    const SongImport imported = importSongs(text.str());
    if (!imported.ok())
        throw RenderError(args[0] + ": " + imported.error);
    for (const std::string& notice : imported.notices)
        std::fprintf(stderr, "taktra-render: %s\n", notice.c_str());
    const auto number = toInt(args[1]);
    const auto seconds = toDouble(args[2]);
    if (!number || *number < 1 || *number > static_cast<int>(imported.songs.size()) || !seconds || *seconds <= 0)
        return std::nullopt;
    return exportOf(imported.songs[*number - 1], *seconds);
}

struct Mode {
    std::string name;
    std::string arguments;
    std::function<std::optional<Render>(const RenderOptions&, const Arguments&)> render;
};

const std::vector<Mode> modes{
    {"click", "<sound id> <accent 1-3>", renderClick},
    {"count-in", "<accent 1-3>", renderCountIn},
    {"tabla", "<bol> [accent 1-3]", renderBol<playTablaBol>},
    {"mridangam", "<bol> [accent 1-3]", renderBol<playMridangamBol>},
    {"tala-beat", "<instrument id> <level 1-3>", renderTalaBeat},
    {"drone", "tanpura|shruti <seconds> [pa|ma|ni]", renderDrone},
    {"song", "<7/8 | c:<tala>:<jati>[:<nadai>] | h:<taal>[:<layakari>]> <bpm> <seconds>", renderSong},
    {"song-file", "<file.json> <song number> <seconds, if it plays on>", renderSongFile},
};

void printUsage()
{
    std::fprintf(stderr, "usage: taktra-render [--float | --flac] [--rate HZ] [--sa HZ]\n"
                         "                     [--drone tanpura|shruti] [--drone-note pa|ma|ni]\n"
                         "                     OUT.wav|OUT.flac MODE ARGS\n"
                         "(the drone sounds under the song and song-file modes, which render at 44100\n"
                         "or 48000 Hz from the first click to the last stroke's ring-out)\n"
                         "modes:\n");
    for (const Mode& mode : modes)
        std::fprintf(stderr, "  %s %s\n", mode.name.c_str(), mode.arguments.c_str());
    std::string ids;
    for (const ClickSound& sound : clickSounds)
        ids += std::string(sound.id) + " ";
    std::fprintf(stderr, "click sounds: %s\n", ids.c_str());
    ids.clear();
    for (const TalaInstrument& instrument : talaInstruments)
        ids += std::string(instrument.id) + " ";
    std::fprintf(stderr, "tala-beat instruments: %s\n", ids.c_str());
}

// Writes the render to `path`; the reason when it cannot be written.
std::optional<std::string> write(const std::string& path, Render render, const RenderOptions& options)
{
    if (auto* request = std::get_if<ExportRequest>(&render)) {
        request->target = path;
        request->format = options.format;
        request->sampleRate = static_cast<int>(std::lround(options.sampleRate));
        request->mix.sa = options.sa;
        request->mix.drone = options.drone;
        request->drone = options.drone.kind != droneKind::off;
        ExportControl control;
        const ExportResult result = exportAudio(*request, control);
        return result.status == ExportStatus::written ? std::nullopt : std::optional(result.error);
    }
    AudioFileWriter file;
    const auto& samples = std::get<Samples>(render);
    if (auto error = file.open(path, options.format, static_cast<int>(std::lround(options.sampleRate))))
        return error;
    if (auto error = file.write(samples))
        return error;
    return file.finish();
}

// What the written file holds: its frames, peak and RMS, read back a block at a time.
struct Level {
    std::size_t frames = 0;
    double peak = 0;
    double rms = 0;
};

Level measure(const std::string& path)
{
    Level level;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return level;
    std::vector<float> block(4096 * static_cast<std::size_t>(std::max(1, info.channels)));
    double energy = 0;
    std::size_t samples = 0;
    for (sf_count_t read; (read = sf_read_float(file, block.data(), static_cast<sf_count_t>(block.size()))) > 0;) {
        for (sf_count_t i = 0; i < read; ++i) {
            level.peak = std::max(level.peak, std::abs(static_cast<double>(block[i])));
            energy += static_cast<double>(block[i]) * block[i];
        }
        samples += static_cast<std::size_t>(read);
    }
    sf_close(file);
    level.frames = static_cast<std::size_t>(info.frames);
    level.rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(samples, 1)));
    return level;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args(argv + 1, argv + argc);
    RenderOptions options;
    while (!args.empty() && args.front().starts_with("--")) {
        const std::string option = args.front();
        args.erase(args.begin());
        if (option == "--float" || option == "--flac") {
            options.format = option == "--float" ? AudioFileFormat::wavFloat : AudioFileFormat::flac;
            continue;
        }
        if (option == "--drone" || option == "--drone-note") {
            const std::string value = args.empty() ? "" : args.front();
            const bool known = option == "--drone"
                                   ? value == droneKind::tanpura || value == droneKind::shruti
                                   : std::ranges::find(droneRatios, value, &DroneRatio::note) != droneRatios.end();
            if (!known) {
                printUsage();
                return 2;
            }
            (option == "--drone" ? options.drone.kind : options.drone.note) = value;
            args.erase(args.begin());
            continue;
        }
        const auto value = args.empty() ? std::nullopt : toDouble(args.front());
        if (!value || *value <= 0 || (option != "--rate" && option != "--sa")) {
            printUsage();
            return 2;
        }
        (option == "--rate" ? options.sampleRate : options.sa) = *value;
        args.erase(args.begin());
    }
    if (args.size() < 2) {
        printUsage();
        return 2;
    }
    const auto mode = std::ranges::find(modes, args[1], &Mode::name);
    std::optional<Render> render;
    try {
        if (mode != modes.end())
            render = mode->render(options, Arguments(args.begin() + 2, args.end()));
    } catch (const RenderError& error) {
        std::fprintf(stderr, "taktra-render: %s\n", error.what());
        return 1;
    }
    if (!render) {
        printUsage();
        return 2;
    }
    if (const auto error = write(args[0], std::move(*render), options)) {
        std::fprintf(stderr, "taktra-render: cannot write %s: %s\n", args[0].c_str(), error->c_str());
        return 1;
    }
    const Level level = measure(args[0]);
    std::printf("%s: %zu frames, peak %.4f, rms %.4f\n", args[0].c_str(), level.frames, level.peak, level.rms);
    return 0;
}
