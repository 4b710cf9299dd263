#pragma once
// The system's default audio output through PortAudio: 48 kHz where the device allows it,
// float samples, the mono mix copied to every channel. The stream is opened with a safe
// output latency (a metronome would rather be late than drop a block); outputLatency() gives
// what the device actually reports, so the display can make up for it. Where PulseAudio or
// PipeWire take the stream, it is declared as music playback.

#include "audio/graph/audio_output.h"

#include <atomic>
#include <memory>
#include <string>

class AudioGraph;

class SystemOutput final : public AudioOutput {
public:
    // The latency asked of the device by default, in seconds.
    static constexpr double safeLatency = 0.045;

    // Opens the default output device, or returns nothing and the system's message in
    // `error`. The stream does not run until start(). Interface thread.
    static std::unique_ptr<SystemOutput> open(double preferredSampleRate, double latency,
                                              std::string* error);
    ~SystemOutput() override;

    double sampleRate() const { return sampleRate_; }  // any thread
    // Starts the stream rendering `graph`, which must outlive this output. Interface thread.
    bool start(AudioGraph& graph, std::string* error);

    void resume() override;
    void suspend() override;
    bool running() const override { return running_.load(std::memory_order_acquire); }
    double outputLatency() const override { return outputLatency_; }
    double baseLatency() const override { return baseLatency_; }

    // Fills the device's interleaved buffer. Audio thread only (the stream calls it).
    void fill(float* out, unsigned long frames);

private:
    SystemOutput() = default;

    void* stream_ = nullptr;
    AudioGraph* graph_ = nullptr;
    int channels_ = 2;
    double sampleRate_ = 48000.0;
    double outputLatency_ = 0.0;
    double baseLatency_ = 0.0;
    std::atomic<bool> running_{false};
};
