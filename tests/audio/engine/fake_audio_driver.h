#pragma once
// An audio driver that fails, vanishes and returns on command. Its output is the device of a
// test: it renders only when the test plays it, on the test's thread, so the clock moves
// exactly as far as the test says.

#include "audio/graph/audio_context.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class FakeAudioDriver final : public AudioDriver {
public:
    class Output;

    std::unique_ptr<AudioOutput> open(double sampleRate, bool, std::string* error) override;

    // Opening fails with `reason` until allow().
    void refuse(std::string reason) { refusal_ = std::move(reason); }
    void allow() { refusal_.clear(); }
    // The open output's stream ends by itself, as when the sound server goes away.
    void vanish(std::string reason);
    // The open output's stream stays open but stops asking for frames.
    void stall();
    // Renders `seconds` through the output, appending what the device got to `heard`; nothing
    // when no output runs.
    void play(double seconds);
    // Whether an output is open and running.
    bool running() const;

    int opened = 0;
    std::vector<float> heard;

private:
    std::string refusal_;
    Output* current_ = nullptr;
};

class FakeAudioDriver::Output final : public AudioOutput {
public:
    Output(FakeAudioDriver& driver, double sampleRate) : driver_(driver), sampleRate_(sampleRate)
    {
        driver_.current_ = this;
    }
    ~Output() override
    {
        if (driver_.current_ == this)
            driver_.current_ = nullptr;
    }

    double sampleRate() const override { return sampleRate_; }
    bool start(AudioGraph& graph, std::string* error) override
    {
        graph_ = &graph;
        return resume(error);
    }
    bool resume(std::string* error) override
    {
        if (!driver_.refusal_.empty()) {
            *error = driver_.refusal_;
            return false;
        }
        running_ = !failed_;
        return running_;
    }
    void suspend() override { running_ = false; }
    bool running() const override { return running_; }
    bool failed() const override { return failed_; }
    std::string failure() const override { return failure_; }
    double outputLatency() const override { return 0.0; }
    double baseLatency() const override { return 0.0; }

private:
    friend class FakeAudioDriver;

    FakeAudioDriver& driver_;
    double sampleRate_;
    AudioGraph* graph_ = nullptr;
    bool running_ = false;
    bool stalled_ = false;
    bool failed_ = false;
    std::string failure_;
};

inline std::unique_ptr<AudioOutput> FakeAudioDriver::open(double sampleRate, bool, std::string* error)
{
    if (!refusal_.empty()) {
        *error = refusal_;
        return nullptr;
    }
    ++opened;
    return std::make_unique<Output>(*this, sampleRate);
}

inline void FakeAudioDriver::vanish(std::string reason)
{
    if (current_ == nullptr)
        return;
    current_->running_ = false;
    current_->failed_ = true;
    current_->failure_ = std::move(reason);
}

inline void FakeAudioDriver::stall()
{
    if (current_ != nullptr)
        current_->stalled_ = true;
}

inline bool FakeAudioDriver::running() const
{
    return current_ != nullptr && current_->running_;
}

inline void FakeAudioDriver::play(double seconds)
{
    if (!running() || current_->stalled_)
        return;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * current_->sampleRate_));
    const std::size_t start = heard.size();
    heard.resize(start + frames);
    current_->graph_->render(heard.data() + start, frames);
}

// A real-time context on `driver`, as the engine's factory makes it.
inline std::unique_ptr<AudioContext> openFakeContext(const std::shared_ptr<FakeAudioDriver>& driver,
                                                     double sampleRate = 48000.0)
{
    AudioContextOptions options;
    options.sampleRate = sampleRate;
    options.driver = driver;
    return std::make_unique<AudioContext>(options);
}
