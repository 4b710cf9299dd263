/*
 * Owns the graph and, when playing live, the driver and the output stream that renders it. Clock
 * readings come from the graph's frame counters, and playbackTime smooths them against the
 * device's last stamp. checkOutput, resume and reopen keep a stream running: a failed or stalled
 * stream is dropped with its reason kept in outputError_, then reopened at the next check. An
 * offline context has no driver, counts as always running, and leaves the output queries at their
 * defaults.
 */
#include "audio/graph/audio_context.h"

#include "audio/graph/null_output.h"
#include "audio/graph/system_output.h"

#include <algorithm>
#include <cmath>
#include <optional>

AudioContext::AudioContext(const AudioContextOptions& options)
    : driver_(options.driver), random_(std::random_device{}())
{
    // A driver passed in is used as it is; otherwise useSystemOutput decides which one is made.
    if (driver_ == nullptr && options.useSystemOutput)
        driver_ = std::make_shared<SystemAudioDriver>(options.latency);
    else if (driver_ == nullptr)
        driver_ = std::make_shared<NullAudioDriver>();
    outputKind_ = options.useSystemOutput ? AudioOutputKind::system : AudioOutputKind::null;

    // The first output settles the clock's rate: the one asked for, or the device's own.
    output_ = driver_->open(options.sampleRate, false, &outputError_);
    // Without an output, the graph still takes the rate that was asked for.
    graph_ = std::make_shared<AudioGraph>(output_ != nullptr ? output_->sampleRate() : options.sampleRate);
    // A stream that opens but will not start is dropped, and its error is kept.
    if (output_ != nullptr && !output_->start(*graph_, &outputError_))
        output_.reset();
    if (output_ != nullptr)
        outputError_.clear();
}

// Seed 1, so random() gives the same sequence in every offline render.
AudioContext::AudioContext(OfflineTag, double sampleRate)
    : graph_(std::make_shared<AudioGraph>(sampleRate > 0.0 ? sampleRate : 48000.0)), random_(1)
{ }

AudioContext::~AudioContext()
{
    // The render side stops before the graph can go.
    output_.reset();
}

double AudioContext::currentTime() const
{
    // 96000 rendered frames at 48000 Hz give 2 seconds.
    return static_cast<double>(graph_->renderedFrames()) / graph_->sampleRate();
}

double AudioContext::playbackTime() const
{
    const double rendered = currentTime();
    const std::optional<AudioGraph::DeviceStamp> stamp = graph_->deviceStamp();
    if (!stamp)
        return rendered;
    const double since = std::max<double>(0.0, static_cast<double>(AudioGraph::steadyNanos() - stamp->nanos) * 1e-9);
    // The stamp's time plus the steady time since it, never past what has been rendered.
    const double estimate = std::min(static_cast<double>(stamp->frame) / graph_->sampleRate() + since, rendered);
    // A device that asks a little early or late must not take the clock back: what the display
    // showed stays shown.
    double shown = playedUpTo_.load(std::memory_order_relaxed);
    // Raises playedUpTo_ to the estimate unless another reader has already raised it higher; a
    // failed exchange reloads shown and tries again.
    while (estimate > shown && !playedUpTo_.compare_exchange_weak(shown, estimate, std::memory_order_relaxed)) {
    }
    return std::max(estimate, shown);
}

double AudioContext::lastSoundTime() const
{
    return static_cast<double>(graph_->soundedFrames()) / graph_->sampleRate();
}

AudioContextState AudioContext::state() const
{
    if (driver_ == nullptr)
        return AudioContextState::running; // offline: runs whenever it is asked to render
    if (output_ == nullptr || output_->failed())
        return AudioContextState::interrupted;
    return output_->running() ? AudioContextState::running : AudioContextState::suspended;
}

bool AudioContext::resume()
{
    if (driver_ == nullptr)
        return true;
    // Forgets the last frame count so that the stall test in checkOutput starts afresh after a
    // pause.
    watchedFrames_.reset();
    if (output_ != nullptr && !output_->failed() && output_->resume(&outputError_))
        return true;
    // A stream that cannot start again (the server went away while it was stopped) is opened
    // anew at once, so that the first sound after a pause is not lost.
    return reopen();
}

void AudioContext::suspend()
{
    watchedFrames_.reset();
    if (output_ != nullptr)
        output_->suspend();
}

void AudioContext::checkOutput()
{
    if (driver_ == nullptr)
        return;
    if (output_ == nullptr) {
        reopen();
        return;
    }
    if (output_->failed()) {
        lose(output_->failure());
        return;
    }
    if (!output_->running())
        return;
    const std::int64_t frames = graph_->renderedFrames();
    // Two checks in a row that see the same rendered count on a running stream count as a lost
    // device, which the next check reopens.
    if (watchedFrames_ == frames) {
        lose("the audio device stopped asking for sound");
        return;
    }
    watchedFrames_ = frames;
}

bool AudioContext::reopen()
{
    output_.reset(); // the old stream goes first: the system may have one device only
    watchedFrames_.reset();
    std::string error;
    auto output = driver_->open(graph_->sampleRate(), true, &error);
    // On failure output_ stays empty, so the next checkOutput tries again.
    if (output == nullptr || !output->start(*graph_, &error)) {
        outputError_ = std::move(error);
        return false;
    }
    output_ = std::move(output);
    outputError_.clear();
    return true;
}

void AudioContext::lose(std::string reason)
{
    // Drops the stream without reopening it; checkOutput reopens it when it next finds output_
    // empty.
    output_.reset();
    watchedFrames_.reset();
    outputError_ = std::move(reason);
}

double AudioContext::outputLatency() const
{
    return output_ != nullptr ? output_->outputLatency() : 0.0;
}

std::int64_t AudioContext::renderThread() const
{
    return output_ != nullptr ? output_->renderThread() : 0;
}

double AudioContext::baseLatency() const
{
    return output_ != nullptr ? output_->baseLatency() : 0.0;
}

template <typename Node, typename... Args>
std::shared_ptr<Node> AudioContext::create(Args&&... args)
{
    // The graph's collect runs before each new node is adopted.
    graph_->collect();
    return graph_->adopt(new Node(*graph_, std::forward<Args>(args)...));
}

std::shared_ptr<GainNode> AudioContext::createGain()
{
    return create<GainNode>();
}

std::shared_ptr<OscillatorNode> AudioContext::createOscillator()
{
    return create<OscillatorNode>(graph_->waves());
}

std::shared_ptr<BiquadFilterNode> AudioContext::createBiquadFilter()
{
    return create<BiquadFilterNode>();
}

std::shared_ptr<AudioBufferSourceNode> AudioContext::createBufferSource()
{
    return create<AudioBufferSourceNode>();
}

std::shared_ptr<DynamicsCompressorNode> AudioContext::createDynamicsCompressor()
{
    return create<DynamicsCompressorNode>();
}

std::shared_ptr<AnalyserNode> AudioContext::createAnalyser()
{
    return create<AnalyserNode>();
}

std::shared_ptr<PeakLimiterNode> AudioContext::createPeakLimiter()
{
    return create<PeakLimiterNode>();
}

std::shared_ptr<AudioBuffer> AudioContext::createBuffer(std::size_t length, double sampleRate)
{
    return std::make_shared<AudioBuffer>(length, sampleRate);
}

double AudioContext::random()
{
    // Uniform over [0, 1).
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

void AudioContext::seedRandom(std::uint64_t seed)
{
    random_.seed(seed);
}

void AudioContext::collect()
{
    graph_->collect();
}
