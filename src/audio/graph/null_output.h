#pragma once
// The output chosen for headless use and tests: a thread renders the graph in real time,
// paced by the steady clock, and throws the frames away. The program runs and its clock
// advances as if a device were there. Never a fallback for a device that cannot be opened:
// it is chosen explicitly.

#include "audio/graph/audio_output.h"

#include <atomic>
#include <thread>

class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(double sampleRate) : sampleRate_(sampleRate) { }
    ~NullOutput() override;

    double sampleRate() const override { return sampleRate_; }
    bool start(AudioGraph& graph, std::string* error) override;
    bool resume(std::string* error) override;
    void suspend() override;
    bool running() const override { return running_.load(std::memory_order_acquire); }
    bool failed() const override { return false; }
    std::string failure() const override { return {}; }
    double outputLatency() const override { return 0.0; }
    double baseLatency() const override { return 0.0; }

private:
    void run(AudioGraph& graph);

    const double sampleRate_;
    std::atomic<bool> running_{false};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// Opens null outputs at whatever rate is asked.
class NullAudioDriver final : public AudioDriver {
public:
    std::unique_ptr<AudioOutput> open(double sampleRate, bool exactRate, std::string* error) override;
};
