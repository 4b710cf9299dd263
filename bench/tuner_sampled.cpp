// How well the pitch tracker hears sampled instruments: notes, chords and drum strokes played
// on the General MIDI soundfont that Debian packages (timgm6mb-soundfont), rendered here with
// FluidSynth, without reverb or chorus. TAKTRA_SOUNDFONT names another soundfont. The figures
// are the counters of one run of each benchmark; the time is that of rendering and analysing
// its recordings.

#include "audio/graph/real_fft.h"
#include "tracker_session.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char* soundfontPath()
{
    const char* chosen = std::getenv("TAKTRA_SOUNDFONT");
    return chosen != nullptr ? chosen : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

constexpr int drumChannel = 9;

// A FluidSynth synthesiser loaded with the soundfont, playing into a mono recording.
class Recorder {
public:
    explicit Recorder(double rate) : rate_(rate)
    {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        settings_.reset(new_fluid_settings());
        fluid_settings_setnum(settings_.get(), "synth.sample-rate", rate);
        fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
        fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
        fluid_settings_setnum(settings_.get(), "synth.gain", 0.5);
        synth_.reset(new_fluid_synth(settings_.get()));
        loaded_ = fluid_synth_sfload(synth_.get(), soundfontPath(), 1) != FLUID_FAILED;
    }

    bool loaded() const { return loaded_; }

    // Silences everything and starts a new recording with `program` on channel 0.
    void begin(int program)
    {
        fluid_synth_all_sounds_off(synth_.get(), -1);
        fluid_synth_program_change(synth_.get(), 0, program);
        recording_.clear();
    }

    void on(int key, int velocity, int channel = 0) { fluid_synth_noteon(synth_.get(), channel, key, velocity); }
    void off(int key, int channel = 0) { fluid_synth_noteoff(synth_.get(), channel, key); }

    // Lets `seconds` of whatever sounds go by.
    void wait(double seconds)
    {
        const auto count = static_cast<int>(std::lround(seconds * rate_));
        left_.resize(count);
        right_.resize(count);
        fluid_synth_write_float(synth_.get(), count, left_.data(), 0, 1, right_.data(), 0, 1);
        for (int n = 0; n < count; ++n)
            recording_.push_back(0.5f * (left_[n] + right_[n]));
    }

    // Sets the recording's gain so that its loudest sample is `peak`.
    void scaleToPeak(double peak)
    {
        float loudest = 0;
        for (float x : recording_)
            loudest = std::max(loudest, std::abs(x));
        if (loudest > 0) {
            for (float& x : recording_)
                x = static_cast<float>(x * peak / loudest);
        }
    }

    double seconds() const { return static_cast<double>(recording_.size()) / rate_; }
    const std::vector<float>& recording() const { return recording_; }

private:
    struct DeleteSettings {
        void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
    };
    struct DeleteSynth {
        void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
    };

    double rate_;
    std::unique_ptr<fluid_settings_t, DeleteSettings> settings_;
    std::unique_ptr<fluid_synth_t, DeleteSynth> synth_; // declared after its settings: freed first
    bool loaded_ = false;
    std::vector<float> left_, right_, recording_;
};

// Whether the recorder has its soundfont; when not, the benchmark says so and is skipped.
bool ready(const Recorder& recorder, benchmark::State& state)
{
    if (!recorder.loaded())
        state.SkipWithError("the soundfont cannot be read");
    return recorder.loaded();
}

struct Instrument {
    const char* name;
    int program; // General MIDI, from 0
    std::vector<int> keys;
};

// Plucked and bowed strings, basses down to B0, piano, winds and brass over their ranges.
const std::vector<Instrument>& instruments()
{
    static const std::vector<Instrument> all = {
        {"piano", 0, {23, 28, 33, 40, 45, 52, 57, 64, 69, 76, 81, 88, 96}},
        {"nylon guitar", 24, {40, 45, 50, 55, 59, 64, 69, 76, 81}},
        {"steel guitar", 25, {40, 45, 50, 55, 59, 64, 69, 76, 81}},
        {"clean electric guitar", 27, {40, 45, 50, 55, 59, 64, 69, 76, 81}},
        {"acoustic bass", 32, {28, 33, 38, 43, 48, 55}},
        {"finger bass", 33, {23, 28, 33, 38, 43, 48, 55}},
        {"violin", 40, {55, 62, 69, 76, 83, 88}},
        {"cello", 42, {36, 43, 50, 57, 64, 69}},
        {"contrabass", 43, {28, 33, 38, 43, 48}},
        {"pizzicato strings", 45, {36, 48, 55, 62, 69, 76}},
        {"trumpet", 56, {55, 62, 69, 76, 81}},
        {"alto sax", 65, {49, 56, 63, 70, 77}},
        {"oboe", 68, {58, 65, 72, 79, 86}},
        {"bassoon", 70, {34, 41, 48, 55, 62, 70}},
        {"clarinet", 71, {50, 57, 64, 71, 78, 86}},
        {"flute", 73, {60, 67, 74, 81, 88, 93}},
    };
    return all;
}

// The pitch a recording holds between `from` and `to` seconds, from one long transform of
// that stretch: the fundamental's peak near `nominal` Hz, refined by a parabola through the
// log magnitudes. Where the fundamental is more than 20 dB below its strongest harmonic (up
// to the fourth), that harmonic divided by its number. The soundfont's samples are tuned a
// few cents off their keys, and this is the pitch they really have.
double heldPitch(std::span<const float> recording, double rate, double from, double to, double nominal)
{
    constexpr int size = 1 << 18;
    static RealFft fft(size);
    static std::vector<float> windowed(size);
    static std::vector<std::complex<float>> bins(fft.bins());
    const auto first = static_cast<std::size_t>(from * rate);
    const std::size_t count = std::min<std::size_t>(size, static_cast<std::size_t>((to - from) * rate));
    std::fill(windowed.begin(), windowed.end(), 0.0f);
    for (std::size_t n = 0; n < count; ++n) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / count);
        windowed[n] = static_cast<float>(recording[first + n] * hann);
    }
    fft.forward(windowed, bins);
    const double binWidth = rate / size;
    struct Peak {
        double hz, magnitude;
    };
    auto peakNear = [&](double hz) {
        const auto low = static_cast<int>(hz * 0.97 / binWidth);
        const auto high = static_cast<int>(hz * 1.03 / binWidth);
        int best = low;
        for (int k = low; k <= high; ++k) {
            if (std::abs(bins[k]) > std::abs(bins[best]))
                best = k;
        }
        const double below = std::log(std::abs(bins[best - 1]));
        const double at = std::log(std::abs(bins[best]));
        const double above = std::log(std::abs(bins[best + 1]));
        return Peak{(best + 0.5 * (below - above) / (below - 2 * at + above)) * binWidth, std::abs(bins[best])};
    };
    const Peak fundamental = peakNear(nominal);
    Peak strongest = fundamental;
    int harmonic = 1;
    for (int h = 2; h <= 4 && h * nominal < 0.45 * rate; ++h) {
        if (const Peak peak = peakNear(h * nominal); peak.magnitude > strongest.magnitude) {
            strongest = peak;
            harmonic = h;
        }
    }
    return fundamental.magnitude >= 0.1 * strongest.magnitude ? fundamental.hz : strongest.hz / harmonic;
}

// The pitch a recording holds from `from` to `to` seconds, measured by heldPitch over that
// stretch widened about its middle to sixteen periods where that is longer, and kept within
// the note (`noteFrom` to `noteTo`).
double pitchOver(std::span<const float> recording, double rate, double from, double to, double noteFrom, double noteTo,
                 double nominal)
{
    const double middle = 0.5 * (from + to);
    const double half = 0.5 * std::max(to - from, 16 / nominal);
    return heldPitch(recording, rate, std::max(noteFrom, middle - half), std::min(noteTo, middle + half), nominal);
}

// Every note of the chosen instruments at 44.1 and 48 kHz: 0.3 s of silence, the note held
// for 1.5 s, judged until it is let go. The samples of bowed strings, winds and brass move by
// a few cents within a note, so each reading is judged against the pitch the recording holds
// over the windows it steadies (the last five ticks'). With the counters named window_...,
// the detector's own pitch of each tick's window, before steadying, against the pitch that
// window holds; with note_..., the readings against the pitch the whole note holds; with
// key_..., against the key's equal-tempered pitch.
void BM_SampledNotes(benchmark::State& state, const std::string& only)
{
    constexpr double start = 0.3, end = 1.8;
    constexpr int steadied = 5; // the smoother's length
    NoteTally readings, windows, held, keyed;
    PitchDetector detector(PitchTracker::detectorSize);
    for (auto _ : state) {
        for (double rate : {44100.0, 48000.0}) {
            Recorder recorder(rate);
            if (!ready(recorder, state))
                return;
            const double window = PitchTracker::detectorSize / rate;
            for (const Instrument& instrument : instruments()) {
                if (!only.empty() && only != instrument.name)
                    continue;
                for (int key : instrument.keys) {
                    recorder.begin(instrument.program);
                    recorder.wait(start);
                    recorder.on(key, 100);
                    recorder.wait(end - start);
                    recorder.off(key);
                    recorder.wait(0.1);
                    const std::vector<float>& recording = recorder.recording();
                    const double nominal = midiToHz(key);
                    const double hz = heldPitch(recording, rate, start + 0.1, end, nominal);
                    Session session(rate, TrackerMode::Note);
                    for (NoteTally* tally : {&readings, &windows, &held, &keyed})
                        tally->begin();
                    session.tracker.onFrame = [&](const PitchFrame& frame) {
                        const double now = session.now();
                        // Only a pitch that is judged needs its truth measured.
                        const double truth =
                            frame.hz
                                ? pitchOver(recording, rate, now - (steadied - 1) * PitchTracker::tickSeconds - window,
                                            now, start, end, nominal)
                                : hz;
                        readings.hear(frame, session, truth, start, end);
                        held.hear(frame, session, hz, start, end);
                        keyed.hear(frame, session, nominal, start, end);

                        const auto last = static_cast<std::size_t>(std::lround(now * rate));
                        if (last < PitchTracker::detectorSize)
                            return; // the window still reaches before the recording
                        const PitchEstimate own =
                            detector.detect(std::span<const float>(recording).subspan(last - PitchTracker::detectorSize,
                                                                                      PitchTracker::detectorSize),
                                            rate);
                        PitchFrame raw;
                        if (isAcceptedPitch(own, 0, session.tracker.minClarity))
                            raw.hz = own.hz;
                        windows.hear(raw, session,
                                     raw.hz ? pitchOver(recording, rate, now - window, now, start, end, nominal) : hz,
                                     start, end);
                    };
                    session.play(recording);
                }
            }
        }
    }
    readings.report(state);
    windows.report(state, "window_");
    held.report(state, "note_");
    keyed.report(state, "key_");
}
// All instruments together, then one line per instrument to see where the errors lie.
const bool sampledNotesRegistered = [] {
    benchmark::RegisterBenchmark("BM_SampledNotes/all", BM_SampledNotes, std::string())
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const Instrument& instrument : instruments()) {
        const std::string name = instrument.name;
        benchmark::RegisterBenchmark(("BM_SampledNotes/" + name).c_str(), BM_SampledNotes, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

struct ChordShape {
    std::string suffix;
    std::vector<int> voicing; // semitones above the root, low to high
};

// Major, minor, dominant seventh and power chords on all twelve roots at 48 kHz: strummed on three
// guitars (barre shapes with the root on the sixth or fifth string, strings 20 ms apart, the
// lower ones harder), held on piano and string ensemble. Named after 1.2 s.
void BM_SampledChords(benchmark::State& state)
{
    struct Player {
        int program;
        bool strummed;
    };
    const Player players[] = {{24, true}, {25, true}, {27, true}, {0, false}, {48, false}};
    const ChordShape sixthString[] = {
        {"", {0, 7, 12, 16, 19, 24}}, {"m", {0, 7, 12, 15, 19, 24}}, {"7", {0, 7, 10, 16, 19, 24}}, {"5", {0, 7, 12}}};
    const ChordShape fifthString[] = {
        {"", {0, 7, 12, 16, 19}}, {"m", {0, 7, 12, 15, 19}}, {"7", {0, 7, 10, 16, 19}}, {"5", {0, 7, 12}}};
    const ChordShape keyboard[] = {
        {"", {0, 12, 16, 19}}, {"m", {0, 12, 15, 19}}, {"7", {0, 12, 16, 22}}, {"5", {0, 7, 12, 19}}};
    ChordTally tally;
    for (auto _ : state) {
        Recorder recorder(48000);
        if (!ready(recorder, state))
            return;
        for (const Player& player : players) {
            for (int root = 0; root < 12; ++root) {
                for (int shape = 0; shape < 4; ++shape) {
                    // Guitars: E2 to D♯3 as the lowest string; keyboards: C3 to B3.
                    const int bass = player.strummed ? 40 + (root + 8) % 12 : 48 + root;
                    const ChordShape& chord = !player.strummed ? keyboard[shape]
                                              : bass < 45      ? sixthString[shape]
                                                               : fifthString[shape];
                    recorder.begin(player.program);
                    recorder.wait(0.2);
                    for (std::size_t i = 0; i < chord.voicing.size(); ++i) {
                        recorder.on(bass + chord.voicing[i], player.strummed ? 110 - 6 * static_cast<int>(i) : 90);
                        if (player.strummed)
                            recorder.wait(0.02);
                    }
                    recorder.wait(1.4 - recorder.seconds());
                    Session session(48000, TrackerMode::Chord);
                    ChordProfile profile;
                    ChordTally::show(session, profile);
                    session.play(recorder.recording());
                    tally.judge(profile, std::string(noteNames[pitchClass(bass)]) + chord.suffix);
                }
            }
        }
    }
    tally.report(state);
}
BENCHMARK(BM_SampledChords)->Iterations(1)->Unit(benchmark::kMillisecond);

// Eighty strokes on the drum kit's kicks, snares and toms and on timpani, at velocities from 40
// to 127 (20 dB apart), 0.4 to 0.9 s apart, at 48 kHz, the input's gain set so that the
// loudest stroke peaks at -1 dBFS. The timpani's pitch is checked too.
void BM_SampledStrokes(benchmark::State& state)
{
    constexpr int timpani = 47;
    const int kit[] = {35, 36, 38, 40, 41, 43, 45, 47, 48, 50};
    StrokeTally tally;
    for (auto _ : state) {
        Recorder recorder(48000);
        if (!ready(recorder, state))
            return;
        std::mt19937 generator(3);
        auto uniform = [&](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(generator);
        };
        recorder.begin(timpani);
        recorder.wait(0.5);
        std::vector<StrokeTally::Stroke> played;
        for (int i = 0; i < 80; ++i) {
            const int velocity = static_cast<int>(uniform(40, 128));
            if (i % 4 == 3) {
                const int key = static_cast<int>(uniform(40, 54));
                played.push_back({recorder.seconds(), midiToHz(key)});
                recorder.on(key, velocity);
                recorder.wait(0.3);
                recorder.off(key);
            } else {
                const int key = kit[static_cast<int>(uniform(0, std::size(kit)))];
                played.push_back({recorder.seconds(), NAN});
                recorder.on(key, velocity, drumChannel);
                recorder.wait(0.3);
                recorder.off(key, drumChannel);
            }
            recorder.wait(uniform(0.1, 0.6));
        }
        recorder.wait(0.5);
        recorder.scaleToPeak(0.89);
        Session session(48000, TrackerMode::Strike);
        tally.listen(session);
        session.play(recorder.recording());
        tally.judge(played);
    }
    tally.report(state);
}
BENCHMARK(BM_SampledStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
