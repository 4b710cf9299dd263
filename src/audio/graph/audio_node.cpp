#include "audio/graph/audio_node.h"

#include "audio/graph/audio_graph.h"
#include "audio/graph/audio_param.h"

#include <algorithm>

AudioNode::AudioNode(AudioGraph& graph) : graph_(graph) {}

AudioNode::~AudioNode() = default;

AudioNode& AudioNode::connect(AudioNode& target)
{
    if (&target.graph_ == &graph_)
        postConnection(new Connection{this, &target, nullptr});
    return target;
}

void AudioNode::connect(AudioParam& target)
{
    if (&target.owner_.graph_ == &graph_)
        postConnection(new Connection{this, nullptr, &target});
}

void AudioNode::postConnection(Connection* connection)
{
    graph_.countConnection();
    GraphCommand command;
    command.kind = GraphCommand::Kind::connect;
    command.connection = connection;
    graph_.post(command);
}

void AudioNode::disconnect()
{
    GraphCommand command;
    command.kind = GraphCommand::Kind::disconnect;
    command.node = this;
    graph_.post(command);
}

void AudioNode::post(const NodeMessage& message)
{
    GraphCommand command;
    command.kind = GraphCommand::Kind::nodeMessage;
    command.node = this;
    command.message = message;
    graph_.post(command);
}

void AudioNode::addParam(AudioParam& param)
{
    params_[paramCount_++] = &param;
}

const float* AudioNode::pull(const RenderQuantum& quantum)
{
    if (renderedQuantum_ != quantum.index) {
        if (processing_)
            return nullptr;  // a cycle: the node feeds itself silence
        processing_ = true;
        const int scratchMark = graph_.paramScratch().mark();
        process(quantum);
        graph_.paramScratch().release(scratchMark);
        processing_ = false;
        renderedQuantum_ = quantum.index;
    }
    return outputSilent_ ? nullptr : output_;
}

bool AudioNode::mix(Connection* inputs, const RenderQuantum& quantum, float* out)
{
    constexpr int frames = RenderQuantum::frames;
    bool any = false;
    for (Connection* input = inputs; input != nullptr; input = input->nextInput) {
        const float* samples = input->source->pull(quantum);
        if (samples == nullptr)
            continue;
        if (!any)
            std::copy(samples, samples + frames, out);
        else
            for (int i = 0; i < frames; ++i)
                out[i] += samples[i];
        any = true;
    }
    return any;
}

bool AudioNode::retirable(const RenderQuantum& quantum) const
{
    if (!released_ || inputs_ != nullptr)
        return false;
    for (int i = 0; i < paramCount_; ++i)
        if (params_[i]->hasInputs())
            return false;
    return finished(quantum);
}
