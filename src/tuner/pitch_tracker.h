#pragma once
// Listens to an input and, on every tick, tells what it hears: the steadied pitch of a single
// note with its clarity, the level, and in chord mode the pitch-class profile; in strike
// mode, the pitch of each drum stroke once. The input is the microphone or a ring that
// someone else fills (a recording played through it). The caller ticks it every 40 ms.
// Interface thread only; the input is captured on its own thread into a lock-free ring.

#include "audio/graph/analyser.h"
#include "audio/graph/microphone_capture.h"
#include "tuner/chroma.h"
#include "tuner/median_smoother.h"
#include "tuner/octave_guard.h"
#include "tuner/pitch_detector.h"
#include "tuner/strike_detector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TrackerMode { Note, Chord, Strike };

struct PitchFrame {
    std::optional<double> hz;     // the steadied pitch; none when rejected, always none in strike mode
    double clarity = 0;           // the detector's, also for rejected ticks; 0 in strike mode
    double level = 0;             // 0..1, for the level bar
    std::optional<Chroma> chroma; // chord mode, above -50 dB only
};

// Whether a detected pitch is trusted: clear enough, between 25 and 4200 Hz (both excluded)
// and from input louder than -55 dB.
bool isAcceptedPitch(const PitchEstimate& estimate, double loudness, double minClarity);
// Whether input of that loudness (dB) is loud enough for a chroma: above -50 dB.
bool isLoudEnoughForChroma(double loudness);

class PitchTracker {
public:
    static constexpr double tickSeconds = 0.04;
    static constexpr int analyserSize = 8192;
    static constexpr int detectorSize = 4096;

    // Settings; they take effect at the next tick.
    TrackerMode mode = TrackerMode::Note;
    double a4 = 440;
    double minClarity = 0.88;
    std::function<void(const PitchFrame&)> onFrame;
    std::function<void(double hz)> onStrike;

    PitchTracker();
    ~PitchTracker();
    PitchTracker(const PitchTracker&) = delete;
    PitchTracker& operator=(const PitchTracker&) = delete;

    // Opens the default input (empty id) or exactly that input and starts listening. On
    // failure returns the system's own message and stays idle. Does nothing while running.
    std::optional<std::string> start(const std::string& deviceId = {}, double sampleRate = 48000);
    // Starts listening to `ring`, which runs at `sampleRate` and must outlive the listening.
    // Does nothing while running.
    void listen(const SampleRing& ring, double sampleRate);
    // Stops listening and releases the microphone. Harmless when idle.
    void stop();
    bool running() const { return analyser_ != nullptr; }
    // The rate of the input listened to.
    double sampleRate() const { return sampleRate_; }

    // Analyses the latest input and hands the frame to onFrame. Nothing while idle.
    void tick();

private:
    void begin(const SampleRing& ring, double sampleRate);
    // Seconds of input heard: the clock strokes are timed on.
    double audioTime() const;
    void tickStrike(double level);
    void tickPitch(double level, double loudness);
    // The decibel spectrum up to `highest` Hz and the bin above it: all that a peak reader
    // looks at, so the decibels of the bins above are never worked out.
    std::span<const float> spectrumUpTo(double highest);

    std::unique_ptr<MicrophoneCapture> microphone_;
    const SampleRing* ring_ = nullptr;
    std::unique_ptr<Analyser> analyser_;
    double sampleRate_ = 48000;
    PitchDetector detector_{detectorSize};
    std::vector<float> time_; // the detector's window: the latest samples
    std::vector<float> freq_;
    OctaveGuard octaves_;
    MedianSmoother smooth_{5};
    StrikeDetector strikes_;
};
