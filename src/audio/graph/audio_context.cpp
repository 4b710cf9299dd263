#include "audio/graph/audio_context.h"

#include "audio/graph/null_output.h"
#include "audio/graph/system_output.h"

#include <cmath>

AudioContext::AudioContext(const AudioContextOptions& options) : random_(std::random_device{}())
{
    std::unique_ptr<SystemOutput> system;
    if (options.useSystemOutput)
        system = SystemOutput::open(options.sampleRate, options.latency, &outputError_);
    else
        outputError_ = "the system output was not asked for";
    if (system != nullptr) {
        graph_ = std::make_shared<AudioGraph>(system->sampleRate());
        if (system->start(*graph_, &outputError_)) {
            output_ = std::move(system);
            outputKind_ = AudioOutputKind::system;
            return;
        }
    }
    // No sound on this machine: a clock-paced null output keeps the program and its clock
    // going.
    if (graph_ == nullptr)
        graph_ = std::make_shared<AudioGraph>(options.sampleRate);
    output_ = std::make_unique<NullOutput>(*graph_);
    outputKind_ = AudioOutputKind::null;
}

AudioContext::AudioContext(OfflineTag, double sampleRate)
    : graph_(std::make_shared<AudioGraph>(sampleRate > 0.0 ? sampleRate : 48000.0)),
      random_(1)
{
}

AudioContext::~AudioContext()
{
    // The render side stops before the graph can go.
    output_.reset();
}

double AudioContext::currentTime() const
{
    return static_cast<double>(graph_->renderedFrames()) / graph_->sampleRate();
}

AudioContextState AudioContext::state() const
{
    if (output_ == nullptr)
        return AudioContextState::running;  // offline: runs whenever it is asked to render
    return output_->running() ? AudioContextState::running : AudioContextState::suspended;
}

void AudioContext::resume()
{
    if (output_ != nullptr)
        output_->resume();
}

void AudioContext::suspend()
{
    if (output_ != nullptr)
        output_->suspend();
}

double AudioContext::outputLatency() const
{
    return output_ != nullptr ? output_->outputLatency() : 0.0;
}

double AudioContext::baseLatency() const
{
    return output_ != nullptr ? output_->baseLatency() : 0.0;
}

template <typename Node, typename... Args>
std::shared_ptr<Node> AudioContext::create(Args&&... args)
{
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
