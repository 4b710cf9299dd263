/*
 * Each tick reads the latest detectorSize samples from the ring, derives level and loudness from
 * their RMS, then either gives the strike detector the analyser's spectrum or runs detector,
 * octave guard, acceptance gates and median smoother, adding a chroma in chord mode, and hands the
 * frame to onFrame. start and listen both end in begin, whose analyser marks running(); stop drops
 * it and the ring and forgets the guard's and smoother's history.
 */
#include "tuner/pitch_tracker.h"

#include "tuner/peak_bins.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr double levelScale = 6;   // an RMS of 1/6 fills the level bar
constexpr double lowestPitch = 25; // Hz, exclusive
constexpr double highestPitch = 4200;
constexpr double pitchGate = -55;  // dB: quieter input has no pitch
constexpr double chromaGate = -50; // dB: quieter input has no chroma

} // namespace

bool isAcceptedPitch(const PitchEstimate& estimate, double loudness, double minClarity)
{
    return estimate.clarity >= minClarity && estimate.hz > lowestPitch && estimate.hz < highestPitch &&
           loudness > pitchGate;
}

bool isLoudEnoughForChroma(double loudness)
{
    return loudness > chromaGate;
}

// time_ is the detector's window; freq_ holds one decibel value per analyser bin, half the
// transform size.
PitchTracker::PitchTracker() : time_(detectorSize), freq_(analyserSize / 2)
{ }

PitchTracker::~PitchTracker() = default;

std::optional<std::string> PitchTracker::start(const std::string& deviceId, double sampleRate)
{
    if (running())
        return std::nullopt;
    if (!microphone_)
        microphone_ = std::make_unique<MicrophoneCapture>();
    // On failure begin is never reached, so running() stays false.
    if (std::optional<std::string> error = microphone_->open(deviceId, sampleRate, tickSeconds))
        return error;
    begin(microphone_->samples(), microphone_->sampleRate());
    return std::nullopt;
}

void PitchTracker::listen(const SampleRing& ring, double sampleRate)
{
    if (!running())
        begin(ring, sampleRate);
}

void PitchTracker::begin(const SampleRing& ring, double sampleRate)
{
    ring_ = &ring;
    sampleRate_ = sampleRate;
    analyser_ = std::make_unique<Analyser>(ring);
    analyser_->setFftSize(analyserSize);
    analyser_->setSmoothingTimeConstant(0);
}

void PitchTracker::stop()
{
    if (microphone_)
        microphone_->close();
    analyser_.reset();
    ring_ = nullptr;
    octaves_.reset();
    smooth_.reset();
}

void PitchTracker::tick()
{
    if (!running())
        return;
    // The latest detectorSize samples of the analyser's window, read straight from the ring it
    // reads: the analyser would copy all of its window first.
    ring_->readLatest(time_);
    double squares = 0;
    for (float x : time_)
        squares += static_cast<double>(x) * x;
    const double rms = std::sqrt(squares / detectorSize);
    // Example: an RMS of 0.1 gives level 0.6; any RMS above 1/6 shows full.
    const double level = std::min(1.0, rms * levelScale);
    // The 1e-9 keeps silence finite, at -180 dB, instead of log10(0).
    const double loudness = 20 * std::log10(rms + 1e-9);
    if (mode == TrackerMode::Strike)
        tickStrike(level);
    else
        tickPitch(level, loudness);
}

double PitchTracker::audioTime() const
{
    return static_cast<double>(ring_->written()) / sampleRate_;
}

std::span<const float> PitchTracker::spectrumUpTo(double highest)
{
    const double binWidth = sampleRate_ / analyserSize;
    // The + 2 covers binRange's last bin, ceil(highest / binWidth), and the neighbour above it
    // that peakOffset reads. Example: 2000 Hz at 48000 Hz, 5.86 Hz per bin: ceil(341.3) = 342, so
    // 344 bins.
    const auto count = std::min(freq_.size(), static_cast<std::size_t>(std::ceil(highest / binWidth)) + 2);
    const std::span<float> bins = std::span<float>(freq_).first(count);
    analyser_->getFloatFrequencyData(bins);
    return bins;
}

void PitchTracker::tickStrike(double level)
{
    const std::optional<double> stroke =
        strikes_.tick(level, audioTime(), spectrumUpTo(strikePeakHighest), sampleRate_, analyserSize);
    if (stroke && onStrike)
        onStrike(*stroke);
    if (onFrame)
        onFrame(PitchFrame{std::nullopt, 0, level, std::nullopt});
}

void PitchTracker::tickPitch(double level, double loudness)
{
    strikes_.remember(level, audioTime());
    const PitchEstimate detected = detector_.detect(time_, sampleRate_);
    // An octave below that the guard doubts is withheld like an unclear tick.
    const std::optional<PitchEstimate> estimate = octaves_.judge(detected);
    const bool accepted = estimate && isAcceptedPitch(*estimate, loudness, minClarity);
    // A withheld estimate still reports the detected clarity, so the frame's clarity follows the
    // input even when no pitch is given.
    PitchFrame frame{std::nullopt, estimate.value_or(detected).clarity, level, std::nullopt};
    if (mode == TrackerMode::Chord && isLoudEnoughForChroma(loudness)) {
        frame.chroma = chromaFromSpectrum(spectrumUpTo(chromaHighest), sampleRate_, analyserSize, a4);
    }
    if (accepted)
        frame.hz = smooth_.push(estimate->hz);
    else
        smooth_.reset();
    if (onFrame)
        onFrame(frame);
}
