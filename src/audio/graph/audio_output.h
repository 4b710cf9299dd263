#pragma once
// Where a real-time context's rendered frames go, and the driver that opens it: the system's
// audio output, or a null output paced by a clock. An output runs the graph's render side on
// its own thread. Tests give a driver of their own that fails, vanishes and returns on command.

#include <cstdint>
#include <memory>
#include <string>

class AudioGraph;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The rate the output runs at. Any thread.
    virtual double sampleRate() const = 0;
    // Starts pulling frames from `graph`, which must outlive the output. False, with the
    // system's reason in `error`, when the device refuses. Interface thread.
    virtual bool start(AudioGraph& graph, std::string* error) = 0;
    // Pulls frames again after suspend(). False, with the reason, when the device refuses.
    // Interface thread.
    virtual bool resume(std::string* error) = 0;
    // Stops pulling frames: the clock stands still and no thread of the output wakes.
    // Interface thread.
    virtual void suspend() = 0;
    // Pulling frames now. Any thread.
    virtual bool running() const = 0;
    // The output stopped by itself (the device or the sound server went away). Any thread.
    virtual bool failed() const = 0;
    // What the system said about the failure. Interface thread.
    virtual std::string failure() const = 0;
    // Seconds from a frame being rendered to it being heard, as the device reports it.
    virtual double outputLatency() const = 0; // any thread
    // Seconds of buffering the output adds on top of the graph's own quantum.
    virtual double baseLatency() const = 0; // any thread
    // The kernel id of the thread that pulls frames once it has, else 0. Any thread.
    virtual std::int64_t renderThread() const { return 0; }
};

class AudioDriver {
public:
    virtual ~AudioDriver() = default;

    // Opens an output, not yet started, at `sampleRate`; where the device cannot run at it,
    // at the device's own rate unless `exactRate`. Nothing, with the system's reason in
    // `error`, when no output can be opened. Interface thread.
    virtual std::unique_ptr<AudioOutput> open(double sampleRate, bool exactRate, std::string* error) = 0;
};
