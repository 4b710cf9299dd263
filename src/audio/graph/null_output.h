#pragma once
// The output of a machine without sound: a thread renders the graph in real time, paced by
// the steady clock, and throws the frames away. The program runs and its clock advances as
// if a device were there.

#include "audio/graph/audio_output.h"

#include <atomic>
#include <thread>

class AudioGraph;

class NullOutput final : public AudioOutput {
public:
    // Starts rendering `graph`, which must outlive this output. Interface thread.
    explicit NullOutput(AudioGraph& graph);
    ~NullOutput() override;

    void resume() override;
    void suspend() override;
    bool running() const override { return running_.load(std::memory_order_acquire); }
    double outputLatency() const override { return 0.0; }
    double baseLatency() const override { return 0.0; }

private:
    void run();

    AudioGraph& graph_;
    std::atomic<bool> running_{true};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};
