#include "audio/graph/audio_node.h"

#include "audio/graph/audio_graph.h"
#include "audio/graph/audio_param.h"
#include "audio/graph/lanes.h"

#include <algorithm>

AudioNode::AudioNode(AudioGraph& graph) : graph_(graph)
{
    rendered_ = output_.get();
}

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
        if (quantum.startFrame + RenderQuantum::frames <= silentUntil_) {
            renderedQuantum_ = quantum.index;
            outputSilent_ = true;
            return nullptr;
        }
        if (processing_)
            return nullptr; // a cycle: the node feeds itself silence
        processing_ = true;
        // Ask early for what the node reads first: its params (the first line of each, which
        // is all a quantum reads unless an automation event falls in it) and its first input,
        // which may lie far apart in memory.
        for (int i = 0; i < paramCount_; ++i)
            __builtin_prefetch(params_[i]);
        __builtin_prefetch(inputs_);
        ScratchBlocks& scratch = *quantum.scratch;
        const int mark = scratch.mark();
        float* block = feedsOnePlace_ ? scratch.take() : nullptr;
        rendered_ = block != nullptr ? block : output_.get();
        process(quantum);
        // What the node's params and inputs took is free again; its output stays taken
        // until the place it feeds is done with it.
        scratch.release(block != nullptr ? mark + 1 : mark);
        processing_ = false;
        renderedQuantum_ = quantum.index;
        // A node that has ended is silent; one that ends within this quantum still sounds in
        // it, and is put forward by the next, where it is silent.
        if (outputSilent_ && retirable(quantum))
            graph_.nominateForRetirement(this);
    }
    return outputSilent_ ? nullptr : rendered_;
}

bool AudioNode::mix(Connection* inputs, const RenderQuantum& quantum, float* out)
{
    if (inputs == nullptr)
        return false;
    ScratchBlocks& scratch = *quantum.scratch;
    const int mark = scratch.mark();
    const float* samples = sum(inputs, quantum, out);
    if (samples != nullptr && samples != out)
        std::copy(samples, samples + RenderQuantum::frames, out);
    scratch.release(mark);
    return samples != nullptr;
}

const float* AudioNode::sumInputs(const RenderQuantum& quantum, float* room)
{
    // Most nodes have one input, whose samples need no sum.
    if (inputs_ != nullptr && inputs_->nextInput == nullptr) {
        ScratchBlocks& scratch = *quantum.scratch;
        const int mark = scratch.mark();
        const float* samples = inputs_->source->pull(quantum);
        if (samples == nullptr)
            scratch.release(mark); // what the silent input rendered into is free again
        return samples;
    }
    return sum(inputs_, quantum, room);
}

WIDE_RENDER_LOOP
const float* AudioNode::sum(Connection* inputs, const RenderQuantum& quantum, float* room)
{
    constexpr int frames = RenderQuantum::frames;
    if (inputs == nullptr)
        return nullptr;
    // The output blocks of inputs that are silent or have been added into `room` are free
    // again; the first sounding input's stays taken while it may be handed back in place.
    ScratchBlocks& scratch = *quantum.scratch;
    const int mark = scratch.mark();
    int kept = mark;
    const float* first = nullptr;

    // A bus's inputs lie all over memory, and each heads a chain that rendering follows one
    // link after another: the input's node, that node's first input, the node behind it, and so
    // on. While one input renders, the chains of the next few are asked for, each one link
    // further per input rendered, so that each link is read only once it has had the time of a
    // whole input's rendering to arrive. ahead[k] is the chain of the k-th input from the one
    // rendering, followed lookahead - 1 - k links: a connection at even depths, a node at odd.
    constexpr int lookahead = 6;
    const void* ahead[lookahead];
    const Connection* unstarted = nullptr; // the first input whose chain is not started
    auto moveOn = [&] {
#pragma GCC unroll 8
        for (int k = 0; k + 1 < lookahead; ++k) {
            const void* link = ahead[k + 1];
            if (link != nullptr && (lookahead - 2 - k) % 2 == 0) {
                link = static_cast<const Connection*>(link)->source;
            } else if (link != nullptr) {
                const auto* node = static_cast<const AudioNode*>(link);
                for (int i = 0; i < node->paramCount_; ++i)
                    __builtin_prefetch(node->params_[i]);
                link = node->inputs_;
            }
            __builtin_prefetch(link);
            ahead[k] = link;
        }
        ahead[lookahead - 1] = unstarted;
        if (unstarted != nullptr) {
            unstarted = unstarted->nextInput;
            __builtin_prefetch(unstarted);
        }
    };
    // The first inputs render without: the chains of a bus that small fit in the cache, and
    // following them ahead would cost more than it saves.
    constexpr int fewInputs = 64;
    int rendered = 0;
    bool many = false;

    for (Connection* input = inputs; input != nullptr; input = input->nextInput, ++rendered) {
        if (rendered == fewInputs && input->nextInput != nullptr) {
            // The next inputs' chains are started as if as many inputs had rendered before them.
            many = true;
            std::fill(ahead, ahead + lookahead, nullptr);
            unstarted = input;
            for (int k = 1; k < lookahead; ++k)
                moveOn();
        }
        if (many)
            moveOn();
        const float* samples = input->source->pull(quantum);
        if (samples == nullptr) {
            scratch.release(kept);
            continue;
        }
        if (first == nullptr) {
            first = samples;
            kept = scratch.mark();
            continue;
        }
        if (first != room) {
            for (int i = 0; i < frames; ++i)
                room[i] = first[i] + samples[i];
            first = room;
        } else {
            for (int i = 0; i < frames; ++i)
                room[i] += samples[i];
        }
        kept = mark;
        scratch.release(mark);
    }
    return first;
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
