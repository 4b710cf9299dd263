#include "audio/graph/null_output.h"

#include "audio/graph/audio_graph.h"

#include <chrono>

NullOutput::NullOutput(AudioGraph& graph) : graph_(graph), thread_([this] { run(); }) {}

NullOutput::~NullOutput()
{
    quit_.store(true, std::memory_order_release);
    thread_.join();
}

void NullOutput::resume()
{
    running_.store(true, std::memory_order_release);
}

void NullOutput::suspend()
{
    running_.store(false, std::memory_order_release);
}

// Renders whole quanta as they fall due on the steady clock, waking every few milliseconds
// (like a device asking for its next buffer). While suspended the clock stands still.
void NullOutput::run()
{
    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::milliseconds(5);
    float quantum[RenderQuantum::frames];
    const double rate = graph_.sampleRate();
    auto origin = Clock::now();
    std::int64_t originFrame = graph_.renderedFrames();
    bool wasRunning = true;
    while (!quit_.load(std::memory_order_acquire)) {
        const bool running = running_.load(std::memory_order_acquire);
        if (running && !wasRunning) {
            origin = Clock::now();
            originFrame = graph_.renderedFrames();
        }
        wasRunning = running;
        if (running) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - origin).count();
            const auto due = originFrame + static_cast<std::int64_t>(elapsed * rate);
            while (graph_.renderedFrames() + RenderQuantum::frames <= due)
                graph_.renderQuantum(quantum);
        }
        std::this_thread::sleep_for(period);
    }
}
