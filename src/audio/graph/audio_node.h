#pragma once
// The base of every node of the graph. A node has one mono output, any number of inputs, and
// may feed its output into other nodes or into AudioParams.
//
// Ownership: the context creates nodes on the interface thread and hands out shared handles.
// When the last handle is dropped the node is not freed: it keeps playing until it has ended
// (a source stopped, its inputs gone, its tail rung out); then the render side retires it and
// the interface thread frees it. So voices create nodes, schedule them and forget them.

#include "audio/graph/render_quantum.h"

#include <cstdint>
#include <memory>

class AudioGraph;
class AudioNode;
class AudioParam;

// A node's output connected into a node or into a param. Allocated on the interface thread,
// linked and unlinked on the render side, freed on the interface thread.
struct Connection {
    AudioNode* source = nullptr;
    AudioNode* targetNode = nullptr; // or
    AudioParam* targetParam = nullptr;
    Connection* nextInput = nullptr;   // in the target's list of inputs
    Connection** inputLink = nullptr;  // what points at it in that list, to unlink it at once
    Connection* nextOutput = nullptr;  // in the source's list of outputs
    Connection* nextRetired = nullptr; // on the way back to the interface thread
};

// A node-specific instruction for the render side (start, stop, a type change, ...).
struct NodeMessage {
    int code = 0;
    double first = 0.0;
    double second = 0.0;
    const void* data = nullptr;
};

class AudioNode {
public:
    virtual ~AudioNode();
    AudioNode(const AudioNode&) = delete;
    AudioNode& operator=(const AudioNode&) = delete;

    // Connects this node's output into `target`'s input; returns `target`. Connecting the same
    // pair twice, or nodes of different contexts, does nothing. Interface thread.
    AudioNode& connect(AudioNode& target);
    // Adds this node's output into the param's value. Interface thread.
    void connect(AudioParam& target);
    // Removes every connection from this node's output. Interface thread.
    void disconnect();

protected:
    explicit AudioNode(AudioGraph& graph);
    // Marks a node that renders every quantum even when nothing pulls it (the analyser).
    void renderUnpulled() { rendersUnpulled_ = true; }

    // Posts a node-specific message to the render side. Interface thread.
    void post(const NodeMessage& message);

    // --- Render side ---

    // Fills output() for the quantum (or marks it silent). Inputs are pulled through
    // mixInputs().
    virtual void process(const RenderQuantum& quantum) = 0;
    // A node-specific message from the interface thread, applied before `quantum` renders.
    virtual void receive(const NodeMessage&, const RenderQuantum&) { }
    // True when the node makes no more sound of its own after `quantum`: a source that has
    // ended (or was never started), a filter whose tail has died away or that nothing pulls.
    virtual bool finished(const RenderQuantum&) const { return true; }
    // Lets go of what the node holds on the render side, as it leaves the graph.
    virtual void retiring() { }

    // Sums the inputs' outputs for the quantum into `out`; returns false (out untouched) when
    // every input is silent or there is none.
    bool mixInputs(const RenderQuantum& quantum, float* out) { return mix(inputs_, quantum, out); }
    // The inputs' sum for the quantum without a copy where it can: the one sounding input's own
    // samples, or the sum of several written into `room`. Null when every input is silent.
    const float* sumInputs(const RenderQuantum& quantum, float* room);
    bool hasInputs() const { return inputs_ != nullptr; }

    // This node's output for the quantum, rendering it on first use. Null when silent.
    const float* pull(const RenderQuantum& quantum);

    // Where the node writes its output this quantum: its own buffer, or a scratch block when
    // it feeds one place.
    float* output() { return rendered_; }
    // Whether the node rendered in `quantum` (something pulled it).
    bool renderedIn(const RenderQuantum& quantum) const { return renderedQuantum_ == quantum.index; }
    void setOutputSilent(bool silent) { outputSilent_ = silent; }
    // Tells pull() that the output is silent before `frame` whatever happens, short of a
    // message to the node (a source waiting for its start), so quanta before it need not
    // render. 0 withdraws it.
    void setSilentUntil(std::int64_t frame) { silentUntil_ = frame; }

    AudioGraph& graph_;

private:
    friend class AudioGraph;
    friend class AudioParam;

    bool retirable(const RenderQuantum& quantum) const;
    // Sums the outputs of the sources of a list of connections (a node's or a param's inputs).
    static bool mix(Connection* inputs, const RenderQuantum& quantum, float* out);
    static const float* sum(Connection* inputs, const RenderQuantum& quantum, float* room);
    // Hands a new connection from this node to the render side.
    void postConnection(Connection* connection);

    // Render side state. What every quantum reads comes first, in the node's first two cache
    // lines, which the fields of the node's own kind follow.
    std::uint64_t renderedQuantum_ = ~std::uint64_t{0};
    std::int64_t silentUntil_ = 0;
    Connection* inputs_ = nullptr;
    float* rendered_ = nullptr; // this quantum's output
    bool outputSilent_ = true;
    bool processing_ = false;    // guards against cycles
    bool released_ = false;      // the interface thread dropped its last handle
    bool feedsOnePlace_ = false; // the output goes to one place, which reads it once a quantum
    bool rendersUnpulled_ = false;
    std::uint8_t paramCount_ = 0;
    AudioParam* params_[5]{}; // the node's params, for their inputs and retirement
    Connection* outputs_ = nullptr;
    AudioNode* nextLive_ = nullptr;
    AudioNode* previousLive_ = nullptr;
    AudioNode* nextUnpulled_ = nullptr;
    AudioNode* nextCandidate_ = nullptr;
    AudioNode* nextRetired_ = nullptr;
    // The node's own output, for when it feeds several places or none. Apart from the node,
    // so that the fields above and its own lie together.
    const std::unique_ptr<float[]> output_ = std::make_unique<float[]>(RenderQuantum::frames);

    void addParam(AudioParam& param);
};
