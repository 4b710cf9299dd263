#pragma once
// The drone on Sa: a tanpura whose four strings are plucked in an endless slow cycle, or a
// shruti box holding a reed chord with a slow swell. Besides Sa it sounds a second note below
// Sa: Pa, Ma or Ni. The drone runs on its own, independently of any playback. It has no timer
// of its own: the engine's tick plucks the tanpura (pluckDue), and what ends with a stop is
// stopped on the audio clock, so an offline render needs no event loop.

#include "audio/drone_settings.h"
#include "audio/graph/audio_context.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct DroneRatio {
    std::string_view note;
    double ratio; // of the second note to Sa
};

// Pa a fourth below Sa, Ma a fifth below, Ni a semitone below.
inline constexpr std::array<DroneRatio, 3> droneRatios{{
    {"pa", 3.0 / 4.0},
    {"ma", 2.0 / 3.0},
    {"ni", 15.0 / 16.0},
}};

struct DroneNoteLabel {
    std::string_view note;
    std::string_view label;
};

inline constexpr std::array<DroneNoteLabel, 3> droneNoteLabels{{
    {"pa", "Pa"},
    {"ma", "Ma"},
    {"ni", "Ni"},
}};

// The ratio of a second note to Sa; an unknown note is taken as "pa". Any thread.
double droneRatio(std::string_view note);

class Drone {
public:
    // Creates the drone's output gain at 0 and connects it to `destination`. Interface thread.
    Drone(AudioContext& ctx, AudioNode& destination);
    // Stops what still sounds at once. Interface thread.
    ~Drone();
    Drone(const Drone&) = delete;
    Drone& operator=(const Drone&) = delete;

    // (Re)starts the drone: "tanpura", "shruti" (any other kind but "off" is the shruti
    // box) on Sa in Hz with the second note, fading in to `volume` over 0.6 s. Kind "off"
    // only stops it, fast. Interface thread.
    void start(std::string_view kind, double sa, std::string_view note, double volume);
    // The same with the kind, note and volume of the settings. Interface thread.
    void start(const DroneSettings& settings, double sa);
    // Fades the drone out (time constant 0.02 s fast, 0.15 s slow); its sound is stopped
    // 80 ms (fast) or 900 ms (slow) later on the audio clock. Interface thread.
    void stop(bool fast = false);
    // Glides the output to `volume`; ignored while off. Interface thread.
    void setVolume(double volume);
    // "off", "tanpura" or "shruti". Interface thread.
    std::string_view running() const { return running_; }
    // The loudest sample the drone may put out now: its volume times the loudest its kind
    // gets, until a second after a stop (when the fade has died away); 0 afterwards.
    // Interface thread.
    double loudestPeak() const;

    // Plucks every tanpura string that falls due within 0.5 s of the audio clock. The engine's
    // tick calls it (at least every 100 ms); does nothing unless the tanpura plays. Interface
    // thread.
    void pluckDue();

private:
    struct Tanpura;

    void startTanpura(double sa, double ratio);
    void startShrutiBox(double sa, double ratio);

    AudioContext& ctx_;
    std::shared_ptr<GainNode> out_;
    // Clean-up of the sound that is running, given the audio time at which it takes effect.
    std::vector<std::function<void(double)>> stops_;
    std::string_view running_ = droneKind::off;
    std::unique_ptr<Tanpura> tanpura_; // the tanpura that is running, if any
    double peak_ = 0.0;                // the loudest the running sound gets
    double quietFrom_ = 0.0;           // audio time from which a stopped drone is silent
};
