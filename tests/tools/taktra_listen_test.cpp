// taktra-listen run on recordings written here, read back line by line.

#include "tools/tool_run.h"
#include "tuner/tones.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the program named by TAKTRA_LISTEN with these arguments and gives back its exit status,
// output lines and error text.
ToolRun listen(const std::string& arguments)
{
    return runTool(TAKTRA_LISTEN, arguments);
}

// A recording of `seconds` with one or more channels, each sample from `signal`(t, channel).
fs::path record(const std::string& name, int rate, int channels, double seconds,
                const std::function<double(double, int)>& signal)
{
    // The process id in the name keeps apart the recordings of test processes running side by
    // side.
    const fs::path path = fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + name + ".wav");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Only whole frames are written, so 1.0 s at 22050 Hz is 22050 frames, each holding one
    // interleaved sample per channel.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * channels);
    for (std::size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c)
            samples[n * channels + c] = static_cast<float>(signal(static_cast<double>(n) / rate, c));
    }
    // sndfile converts the floats to 16-bit PCM, where -1 to 1 is full scale, and the signals
    // written here stay inside that range.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

double sine(double hz, double t)
{
    return std::sin(2 * std::numbers::pi * hz * t);
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

TEST(TaktraListen, NoteModeOneLinePerTickFromTheFirstWindowsEnd)
{
    // A2 from 0.4 s on; the stereo file has it in one channel and silence in the other.
    struct Case {
        int rate;
        int channels;
    };
    // Three rates and a stereo file must give the same lines, so ticks are counted in time rather
    // than in samples.
    for (const Case c : {Case{44100, 1}, Case{48000, 2}, Case{22050, 1}}) {
        const fs::path wav = record("a2", c.rate, c.channels, 1.0, [](double t, int channel) {
            return channel == 0 && t >= 0.4 ? 0.3 * sine(110, t) : 0;
        });
        const ToolRun run = listen("--mode note " + wav.string());
        fs::remove(wav);
        EXPECT_EQ(run.status, 0) << run.errors;
        // A tick every 0.040 s up to 1.000 s gives 1.000 / 0.040 = 25 lines at each rate.
        ASSERT_EQ(run.lines.size(), 25u) << c.rate;
        // Before 0.4 s the input is silent, so the first tick has no pitch and 0.00 in its last
        // field.
        EXPECT_EQ(run.lines[0], "0.040 nan 0.00");
        const std::vector<std::string> last = words(run.lines.back());
        ASSERT_EQ(last.size(), 3u);
        EXPECT_EQ(last[0], "1.000");
        // Each line holds the time, the pitch in Hz, and a third value that must exceed 0.9 for
        // this clean tone.
        EXPECT_NEAR(std::stod(last[1]), 110, 0.02) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_GT(std::stod(last[2]), 0.9);
    }
}

TEST(TaktraListen, ChordModeNamesTheChordAsTheTunerShowsIt)
{
    // A major: A2 E3 A3 C♯4 E4, each with a few overtones.
    const fs::path wav = record("a-major", 48000, 1, 0.6, [](double t, int) {
        double x = 0;
        for (double hz : {110.0, 164.81, 220.0, 277.18, 329.63}) {
            for (int harmonic = 1; harmonic <= 4; ++harmonic)
                x += 0.04 / harmonic * sine(harmonic * hz, t);
        }
        return x;
    });
    const ToolRun run = listen("--mode chord " + wav.string());
    fs::remove(wav);
    // 0.6 s of ticks every 0.040 s gives 15 lines.
    ASSERT_EQ(run.lines.size(), 15u);
    EXPECT_EQ(run.lines[0], "0.040 -"); // named only from the third chroma frame on
    // Only the first two characters are compared, so the rest of the chord name may vary.
    EXPECT_EQ(words(run.lines[2]).at(1).substr(0, 2), "A,");
    EXPECT_EQ(words(run.lines.back()).at(1).substr(0, 2), "A,");
}

TEST(TaktraListen, StrikeModePrintsOnlyTheStrokes)
{
    const fs::path wav = record("drum", 44100, 1, 2.0, [](double t, int) {
        double x = 0;
        // Two decaying 150 Hz strokes, at 0.3 s and at 1.1 s.
        for (double at : {0.3, 1.1})
            x += t < at ? 0 : 0.5 * std::exp(-(t - at) * 8) * sine(150, t - at);
        return x;
    });
    const ToolRun run = listen("--mode strike " + wav.string());
    fs::remove(wav);
    // Each stroke gives one line and nothing is printed between them; the first line's time and
    // pitch are checked within 0.05 s and 2 Hz.
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_NEAR(std::stod(words(run.lines[0]).at(0)), 0.64, 0.05);
    EXPECT_NEAR(std::stod(words(run.lines[0]).at(1)), 150, 2);
}

TEST(TaktraListen, OptionsReachTheTracker)
{
    // A tone of middling clarity: rejected at 0.88, accepted at 0.5.
    const fs::path wav = record("noisy", 48000, 1, 0.4, [](double t, int) {
        // The generator is static and seeded, so the noise is the same on every run.
        static std::mt19937 noise(3);
        return 0.1 * sine(440, t) + std::uniform_real_distribution<double>(-0.07, 0.07)(noise);
    });
    // Without --min-clarity the stricter default applies, so the last tick has no pitch.
    const ToolRun strict = listen(wav.string());
    const ToolRun lenient = listen("--min-clarity 0.5 " + wav.string());
    fs::remove(wav);
    EXPECT_EQ(words(strict.lines.back()).at(1), "nan");
    EXPECT_NEAR(std::stod(words(lenient.lines.back()).at(1)), 440, 1);
}

TEST(TaktraListen, BrokenInputGetsOneLineAndAFailingStatus)
{
    const fs::path garbage = fs::temp_directory_path() / (std::to_string(::getpid()) + "-garbage.wav");
    std::ofstream(garbage) << "RIFF\x10\0\0\0WAVEfmt this is not audio";
    struct Case {
        std::string arguments;
        int status;
    };
    // Input that cannot be read gives status 1, and arguments the program does not accept give 2;
    // every case prints nothing to standard output and exactly one error line.
    const Case cases[] = {
        {garbage.string(), 1},
        {"/nonexistent/take.wav", 1},
        {"--mode hum " + garbage.string(), 2},
        {"--a4 abc " + garbage.string(), 2},
        {"--mode", 2},
        {"", 2},
    };
    for (const Case& c : cases) {
        const ToolRun run = listen(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_TRUE(run.lines.empty()) << c.arguments;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.arguments << ": " << run.errors;
    }
    fs::remove(garbage);
}

} // namespace
