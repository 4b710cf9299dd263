#pragma once
// The system's default audio output through PortAudio: 48 kHz where the device allows it,
// float samples, the mono mix copied to every channel. The stream is opened with a safe
// output latency (a metronome would rather be late than drop a block); outputLatency() gives
// what the device actually reports, so the display can make up for it. Where PulseAudio or
// PipeWire take the stream, it is declared as music playback. Where the system allows it the
// stream's thread runs with real-time priority; where it does not, at normal priority.
//
// A stream that ends by itself (the sound server restarted, a USB interface unplugged) marks
// the output failed; the context notices and opens a new one.

#include "audio/graph/audio_output.h"

#include <atomic>
#include <memory>
#include <string>

class SystemOutput final : public AudioOutput {
public:
    ~SystemOutput() override;

    double sampleRate() const override { return sampleRate_; }
    bool start(AudioGraph& graph, std::string* error) override;
    bool resume(std::string* error) override;
    void suspend() override;
    bool running() const override { return running_.load(std::memory_order_acquire); }
    bool failed() const override { return failed_.load(std::memory_order_acquire); }
    std::string failure() const override;
    double outputLatency() const override { return outputLatency_; }
    double baseLatency() const override { return baseLatency_; }
    std::int64_t renderThread() const override { return renderThread_.load(std::memory_order_acquire); }

    // Fills the device's interleaved buffer. Audio thread only (the stream calls it).
    void fill(float* out, unsigned long frames);
    // The stream ended: by our own stop, or by itself. PortAudio's thread.
    void finished();

private:
    friend class SystemAudioDriver;
    SystemOutput() = default;

    void* stream_ = nullptr;
    AudioGraph* graph_ = nullptr;
    std::string deviceName_;
    int channels_ = 2;
    double sampleRate_ = 48000.0;
    double outputLatency_ = 0.0;
    double baseLatency_ = 0.0;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false}; // we stop the stream ourselves: its end is no failure
    std::atomic<bool> failed_{false};
    std::atomic<std::int64_t> renderThread_{0}; // each start makes a new stream thread
};

// Opens the system's default output device with the given latency in seconds.
class SystemAudioDriver final : public AudioDriver {
public:
    explicit SystemAudioDriver(double latency) : latency_(latency) { }

    std::unique_ptr<AudioOutput> open(double sampleRate, bool exactRate, std::string* error) override;

private:
    double latency_;
};
