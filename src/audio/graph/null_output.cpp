#include "audio/graph/null_output.h"

#include "audio/graph/audio_graph.h"

#include <chrono>

NullOutput::~NullOutput()
{
    quit_.store(true, std::memory_order_release);
    running_.store(true, std::memory_order_release); // wakes a suspended thread to quit
    running_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

bool NullOutput::start(AudioGraph& graph, std::string*)
{
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this, &graph] { run(graph); });
    return true;
}

bool NullOutput::resume(std::string*)
{
    running_.store(true, std::memory_order_release);
    running_.notify_one();
    return true;
}

void NullOutput::suspend()
{
    running_.store(false, std::memory_order_release);
}

// Renders whole quanta as they fall due on the steady clock, waking every 20 ms (like a device
// asking for its next block of about a thousand frames). While suspended the thread sleeps until it is
// resumed, and the clock stands still.
void NullOutput::run(AudioGraph& graph)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::milliseconds(20);
    float quantum[RenderQuantum::frames];
    const double rate = graph.sampleRate();
    while (!quit_.load(std::memory_order_acquire)) {
        running_.wait(false, std::memory_order_acquire);
        const auto origin = Clock::now();
        const std::int64_t originFrame = graph.renderedFrames();
        while (running_.load(std::memory_order_acquire) && !quit_.load(std::memory_order_acquire)) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - origin).count();
            const auto due = originFrame + static_cast<std::int64_t>(elapsed * rate);
            graph.stampDeviceRequest();
            while (graph.renderedFrames() + RenderQuantum::frames <= due)
                graph.renderQuantum(quantum);
            std::this_thread::sleep_for(period);
        }
    }
}

std::unique_ptr<AudioOutput> NullAudioDriver::open(double sampleRate, bool, std::string*)
{
    return std::make_unique<NullOutput>(sampleRate > 0.0 ? sampleRate : 48000.0);
}
