// Exports rendered to files in a fresh folder, read back with libsndfile and measured by their
// samples: where the strokes land, what the file holds at its ends, the tempo map beside it,
// and what a cancelled or failed export leaves behind.

#include "audio/export/audio_export.h"
#include "audio/export/read_back.h"
#include "audio/export/tempo_map.h"
#include "rhythm/plan_helpers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The first frame from `from` on that is not silent, or -1.
long firstSound(const std::vector<float>& samples, long from)
{
    for (long i = std::max(0L, from); i < static_cast<long>(samples.size()); ++i)
        if (samples[i] != 0.0f)
            return i;
    return -1;
}

double peakBetween(const std::vector<float>& samples, long from, long to)
{
    double top = 0.0;
    for (long i = std::max(0L, from); i < std::min<long>(to, samples.size()); ++i)
        top = std::max(top, static_cast<double>(std::abs(samples[i])));
    return top;
}

// The frames at which the planner puts every sounding click of `song` started at time zero.
std::vector<long> plannedFrames(const Song& song, int rate)
{
    Planner planner(song, 0.0);
    std::vector<long> frames;
    while (auto event = planner.next()) {
        if (!event->muted && event->accent > 0 && event->kind != EventKind::Bol && event->kind != EventKind::Poly)
            frames.push_back(std::lround(event->time * rate));
    }
    return frames;
}

double plannedEnd(const Song& song)
{
    Planner planner(song, 0.0);
    while (planner.next()) {
    }
    return planner.time();
}

// A song map in 7/8 (2+2+3, clicked by groups) after a bar of count-in, speeding up from
// 180 to 240 over three bars.
Song sevenEightRamp()
{
    return makeSong({makeSection(buildMeter(7, 8, std::vector<int>{2, 2, 3}, "group"), 180, 3, 240)}, 1);
}

// The amplitude of a sine at `hz` in [from, from + count) frames, through a Hann window.
double toneLevel(const std::vector<float>& samples, int rate, double hz, long from, long count)
{
    std::complex<double> sum;
    double weights = 0.0;
    for (long n = 0; n < count; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / count);
        sum += w * static_cast<double>(samples[from + n]) * std::polar(1.0, -2 * std::numbers::pi * hz * n / rate);
        weights += w;
    }
    return 2.0 * std::abs(sum) / weights;
}

class AudioExport : public TempFolderTest {
protected:
    ExportRequest request(std::vector<Song> songs, const std::string& name,
                          AudioFileFormat format = AudioFileFormat::wav16, int rate = 48000)
    {
        ExportRequest request;
        request.songs = std::move(songs);
        request.format = format;
        request.sampleRate = rate;
        request.target = folder / name;
        return request;
    }

    // What is left in the folder.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(AudioExport, StrokesOfASongMapWithCountInAndRampLandOnThePlannersFramesInEveryFormat)
{
    const Song song = sevenEightRamp();
    for (const int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        const std::string name = std::to_string(rate);
        ExportControl control;
        const ExportResult result =
            exportAudio(request({song}, name + ".float.wav", AudioFileFormat::wavFloat, rate), control);
        ASSERT_EQ(result.status, ExportStatus::written) << result.error;
        EXPECT_DOUBLE_EQ(control.progress.load(), 1.0);
        ASSERT_EQ(exportAudio(request({song}, name + ".wav", AudioFileFormat::wav16, rate), control).status,
                  ExportStatus::written);
        ASSERT_EQ(exportAudio(request({song}, name + ".flac", AudioFileFormat::flac, rate), control).status,
                  ExportStatus::written);
        const ReadBack floats = readBack(folder / (name + ".float.wav"));
        const ReadBack wav = readBack(folder / (name + ".wav"));
        const ReadBack flac = readBack(folder / (name + ".flac"));
        EXPECT_EQ(floats.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(flac.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        for (const ReadBack* file : {&floats, &wav, &flac}) {
            EXPECT_EQ(file->rate, rate);
            EXPECT_EQ(file->channels, 1);
        }
        ASSERT_EQ(floats.samples.size(), static_cast<std::size_t>(std::lround(result.seconds * rate)));

        // The count-in's first click is the file's first sound; every click after it lands
        // where the planner put it, the previous one having died away before.
        const std::vector<long> planned = plannedFrames(song, rate);
        ASSERT_EQ(planned.size(), 3u + 3u * 7u); // the count-in clicks its three groups
        EXPECT_EQ(planned.front(), 0);
        for (std::size_t i = 0; i < planned.size(); ++i) {
            const long from = i == 0 ? 0 : planned[i] - rate / 200;
            EXPECT_NEAR(firstSound(floats.samples, from), planned[i], 1) << "click " << i;
        }
        // The 16-bit files hold the same samples, rounded: the same clicks on the same frames.
        const std::vector<short> shorts = readShorts(folder / (name + ".wav"));
        ASSERT_EQ(shorts.size(), floats.samples.size());
        long most = 0;
        for (std::size_t i = 0; i < shorts.size(); ++i)
            most = std::max(most, std::abs(shorts[i] - std::lround(floats.samples[i] * 32767.0)));
        EXPECT_EQ(most, 0);
        EXPECT_EQ(readShorts(folder / (name + ".flac")), shorts);

        // It runs to the end of the last bar and stops once the last click has rung out.
        const auto lastBar = static_cast<long>(std::lround(plannedEnd(song) * rate));
        const auto length = static_cast<long>(floats.samples.size());
        EXPECT_GE(length, lastBar);
        EXPECT_LT(length, lastBar + rate);
        EXPECT_LT(peakBetween(floats.samples, length - rate / 100, length), 0.5 / 32768);
    }
    EXPECT_EQ(files().size(), 6u); // no temporary file is left
}

TEST_F(AudioExport, SetlistSongsFollowEachOtherAfterTheGapAndAnOpenEndedSongPlaysForItsLength)
{
    // Four beats at 120, then an open-ended song with a bar of count-in, cut after 3 s.
    const Song first = makeSong({makeSection(buildMeter(4, 4), 120, 1)});
    const Song open = makeSong({makeSection(buildMeter(4, 4), 120, 0)}, 1);
    ExportRequest setlist = request({first, open}, "set.wav", AudioFileFormat::wavFloat);
    setlist.gapSeconds = 1.5;
    setlist.openSeconds = 3;
    ExportControl control;
    ASSERT_EQ(exportAudio(setlist, control).status, ExportStatus::written);
    const ReadBack file = readBack(folder / "set.wav");

    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(firstSound(file.samples, k * 24000 - 240), k * 24000, 1) << k;
    // The second song starts on the first render quantum (128 frames) after the gap.
    const long second = firstSound(file.samples, (2 + 1.5) * 48000 - 240);
    EXPECT_GE(second, (2 + 1.5) * 48000);
    EXPECT_LT(second, (2 + 1.5) * 48000 + 128);
    for (int k = 1; k < 6; ++k)
        EXPECT_NEAR(firstSound(file.samples, second + k * 24000 - 240), second + k * 24000, 1) << k;
    // Nothing in the gap, and nothing from the first beat past the chosen length on.
    EXPECT_LT(peakBetween(file.samples, std::lround(2.4 * 48000), std::lround(3.49 * 48000)), 1e-4);
    EXPECT_LT(peakBetween(file.samples, std::lround(6.45 * 48000), file.samples.size()), 1e-4);
    EXPECT_LT(file.samples.size(), static_cast<std::size_t>(7.5 * 48000));
}

TEST_F(AudioExport, TheDroneSoundsUnderTheTalaAndFadesWithIt)
{
    Rhythm tala = buildMeter(8, 4);
    tala.family = rhythmFamily::carnatic;
    const Song song = makeSong({makeSection(tala, 90, 2)});
    ExportRequest withDrone = request({song}, "drone.wav");
    withDrone.mix.drone.kind = droneKind::tanpura;
    withDrone.drone = true;
    ExportRequest without = request({song}, "plain.wav");
    without.mix.drone.kind = droneKind::tanpura; // on in the mix, but not asked for
    ExportControl control;
    ASSERT_EQ(exportAudio(withDrone, control).status, ExportStatus::written);
    ASSERT_EQ(exportAudio(without, control).status, ExportStatus::written);
    const ReadBack drone = readBack(folder / "drone.wav");
    const ReadBack plain = readBack(folder / "plain.wav");

    // The tanpura's low Sa string (an octave below Sa) rings between the strokes.
    const double lowSa = defaultMix.sa / 2;
    const long window = 9600;
    double droneLevel = 0;
    double plainLevel = 0;
    for (long from = 48000; from + window < std::lround(plannedEnd(song) * 48000); from += window) {
        droneLevel += toneLevel(drone.samples, 48000, lowSa, from, window);
        plainLevel += toneLevel(plain.samples, 48000, lowSa, from, window);
    }
    EXPECT_GT(droneLevel, 20 * plainLevel);
    EXPECT_GT(droneLevel, 0.01);
    // It fades out with the playback, so the file ends within a few seconds of the last bar.
    const auto lastBar = static_cast<std::size_t>(std::lround(plannedEnd(song) * 48000));
    EXPECT_GT(drone.samples.size(), plain.samples.size());
    EXPECT_LT(drone.samples.size(), lastBar + 3 * 48000);
}

TEST_F(AudioExport, ACancelledExportLeavesNoFileAndTheOldOneUntouched)
{
    {
        std::ofstream(folder / "take.wav") << "the old take";
    }
    ExportRequest long_ = request({makeSong({makeSection(buildMeter(4, 4), 120, 0)})}, "take.wav");
    long_.openSeconds = 600;

    ExportControl before;
    before.cancel = true;
    EXPECT_EQ(exportAudio(long_, before).status, ExportStatus::cancelled);

    ExportControl during;
    std::thread waiter([&during] {
        while (during.progress.load() < 0.01)
            std::this_thread::yield();
        during.cancel = true;
    });
    const ExportResult result = exportAudio(long_, during);
    waiter.join();
    EXPECT_EQ(result.status, ExportStatus::cancelled);
    EXPECT_LT(during.progress.load(), 0.5);

    EXPECT_EQ(files(), std::vector<std::string>{"take.wav"});
    std::ifstream old(folder / "take.wav");
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "the old take");
}

TEST_F(AudioExport, AFolderThatCannotBeWrittenGivesTheSystemsReasonAndLeavesNothing)
{
    {
        std::ofstream(folder / "plain-file") << "x";
    }
    struct Case {
        fs::path target;
        std::string reason;
    };
    const Case cases[] = {
        {folder / "missing" / "song.wav", "No such file or directory"},
        {folder / "plain-file" / "song.wav", "Not a directory"},
    };
    const Song song = makeSong({makeSection(buildMeter(4, 4), 120, 1)});
    for (const Case& c : cases) {
        ExportRequest failing = request({song}, "");
        failing.target = c.target;
        ExportControl control;
        const ExportResult result = exportAudio(failing, control);
        EXPECT_EQ(result.status, ExportStatus::failed);
        EXPECT_EQ(result.error, c.reason);
    }
    EXPECT_EQ(files(), std::vector<std::string>{"plain-file"});
}

TEST_F(AudioExport, RequestsThatCannotBeRenderedAreRefusedInWords)
{
    const Song song = makeSong({makeSection(buildMeter(4, 4), 120, 1)});
    const Song open = makeSong({makeSection(buildMeter(4, 4), 120, 0)});
    struct Case {
        ExportRequest request;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back(
        {request({song}, "a.wav", AudioFileFormat::wav16, 22050), "the sample rate must be 44.1 or 48 kHz"});
    cases.push_back({request({makeSong({})}, "a.wav"), "there is nothing to play"});
    cases.push_back({request({}, "a.wav"), "there is nothing to play"});
    cases.push_back({request({open}, "a.wav"), ""});
    cases.back().request.openSeconds = 0;
    cases.back().error = "a song that plays on needs a length";
    cases.push_back({request({song, song}, "a.wav"), "the gap between songs must be zero or more seconds"});
    cases.back().request.gapSeconds = NAN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ExportControl control;
        const ExportResult result = exportAudio(c.request, control);
        EXPECT_EQ(result.status, ExportStatus::failed);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_TRUE(files().empty());
}

namespace {

// A tempo map read back: the time in seconds of each tempo event and its quarter notes per
// minute, and the meters, from a format-0 MIDI file with only meta events.
struct TempoMapRead {
    int format = -1;
    int division = 0;
    std::vector<std::pair<double, double>> tempi;
    std::vector<std::pair<int, int>> meters;
};

TempoMapRead readTempoMap(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
    TempoMapRead map;
    if (bytes.size() < 22 || bytes.substr(0, 4) != "MThd" || bytes.substr(14, 4) != "MTrk")
        return map;
    map.format = byte(8) << 8 | byte(9);
    map.division = byte(12) << 8 | byte(13);
    std::size_t at = 22;
    double seconds = 0;
    double secondsPerTick = 0.5 / map.division;
    while (at < bytes.size()) {
        std::uint32_t delta = 0;
        do
            delta = delta << 7 | (byte(at) & 0x7F);
        while (byte(at++) & 0x80);
        seconds += delta * secondsPerTick;
        const int type = byte(at + 1);
        const int length = byte(at + 2);
        if (type == 0x51) {
            const std::uint32_t tempo = byte(at + 3) << 16 | byte(at + 4) << 8 | byte(at + 5);
            secondsPerTick = tempo / 1e6 / map.division;
            map.tempi.emplace_back(seconds, 60e6 / tempo);
        } else if (type == 0x58) {
            map.meters.emplace_back(byte(at + 3), 1 << byte(at + 4));
        }
        at += 3 + length;
    }
    return map;
}

} // namespace

TEST_F(AudioExport, TheTempoMapBesideTheFileStepsThroughTheRampOnEveryBeat)
{
    const Song song = sevenEightRamp();
    ExportRequest withMap = request({song}, "ramp.wav");
    withMap.tempoMap = true;
    ExportControl control;
    ASSERT_EQ(exportAudio(withMap, control).status, ExportStatus::written);
    EXPECT_EQ(tempoMapPath(folder / "ramp.wav"), folder / "ramp.mid");
    const TempoMapRead map = readTempoMap(folder / "ramp.mid");
    EXPECT_EQ(map.format, 0);
    EXPECT_EQ(map.meters, (std::vector<std::pair<int, int>>{{7, 8}}));

    // One tempo for the count-in and the first beat, then a new one on every beat of the ramp,
    // each where the planner put the beat; eighths become quarters at half the number.
    Planner planner(song, 0.0);
    std::vector<std::pair<double, double>> expected;
    while (auto event = planner.next()) {
        if ((event->kind == EventKind::Beat || event->kind == EventKind::Count) && event->sub == 0 &&
            (expected.empty() || expected.back().second != event->bpm / 2))
            expected.emplace_back(event->time, event->bpm / 2);
    }
    ASSERT_EQ(map.tempi.size(), expected.size());
    EXPECT_GT(expected.size(), 6u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(map.tempi[i].first, expected[i].first, 0.001) << i;
        EXPECT_NEAR(map.tempi[i].second, expected[i].second, 0.01) << i;
    }
}
