#include "audio/export/tempo_map.h"

#include "audio/export/audio_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

constexpr int ticksPerQuarter = 480;

void putBigEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A MIDI variable-length quantity: seven bits a byte, the high bit set on all but the last.
void putQuantity(std::string& out, std::uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    out += bytes;
}

std::uint32_t microsecondsPerQuarter(double quarterBpm)
{
    // A MIDI tempo holds 24 bits.
    return static_cast<std::uint32_t>(std::clamp(std::llround(60e6 / quarterBpm), 1LL, 0xFFFFFFLL));
}

int log2Of(int den)
{
    int power = 0;
    while ((1 << (power + 1)) <= den)
        ++power;
    return power;
}

} // namespace

std::string tempoMapFile(const std::vector<TempoBeat>& beats)
{
    std::string track;
    double exactTick = 0;         // where the last beat lies, in ticks, unrounded
    std::int64_t writtenTick = 0; // where the last event was written
    double lastTime = 0;
    std::uint32_t tempo = 0;
    int num = 0;
    int den = 0;
    // The delta time of an event at the current beat.
    auto atBeat = [&] {
        const auto tick = static_cast<std::int64_t>(std::llround(exactTick));
        putQuantity(track, static_cast<std::uint32_t>(std::max<std::int64_t>(0, tick - writtenTick)));
        writtenTick = std::max(writtenTick, tick);
    };
    for (const TempoBeat& beat : beats) {
        if (!(beat.quarterBpm > 0) || !std::isfinite(beat.quarterBpm) || beat.time < lastTime)
            continue;
        // The time since the last beat, in ticks at the tempo that held over it.
        if (tempo != 0)
            exactTick += (beat.time - lastTime) * 1e6 / tempo * ticksPerQuarter;
        lastTime = beat.time;
        if (beat.barStart && (beat.num != num || beat.den != den)) {
            num = beat.num;
            den = beat.den;
            atBeat();
            track += "\xFF\x58\x04";
            track += static_cast<char>(std::clamp(num, 1, 255));
            track += static_cast<char>(log2Of(std::max(den, 1)));
            track += static_cast<char>(24); // MIDI clocks per metronome click
            track += static_cast<char>(8);  // thirty-second notes per quarter note
        }
        const std::uint32_t beatTempo = microsecondsPerQuarter(beat.quarterBpm);
        if (beatTempo != tempo) {
            tempo = beatTempo;
            atBeat();
            track += "\xFF\x51\x03";
            putBigEndian(track, tempo, 3);
        }
    }
    putQuantity(track, 0);
    track += std::string("\xFF\x2F\x00", 3); // end of track

    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2); // one track
    putBigEndian(file, 1, 2);
    putBigEndian(file, ticksPerQuarter, 2);
    file += "MTrk";
    putBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

std::filesystem::path tempoMapPath(const std::filesystem::path& audioFile)
{
    std::filesystem::path path = audioFile;
    return path.replace_extension(".mid");
}

std::optional<std::string> writeTempoMap(const std::filesystem::path& path, const std::vector<TempoBeat>& beats)
{
    std::string error;
    const auto temporary = createTemporaryBeside(path, error);
    if (!temporary)
        return error;
    const std::string bytes = tempoMapFile(beats);
    errno = 0;
    std::ofstream file(*temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file || std::rename(temporary->c_str(), path.c_str()) != 0) {
        error = errno != 0 ? std::strerror(errno) : "the file could not be written";
        std::error_code ignored;
        std::filesystem::remove(*temporary, ignored);
        return error;
    }
    return std::nullopt;
}
