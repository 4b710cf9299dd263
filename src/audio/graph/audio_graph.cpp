/*
 * Implements both sides of the graph. The interface thread queues commands through post(), keeps
 * its own set of every node not yet freed, and frees what collect() takes back. For each 128-frame
 * quantum, the render side applies the queued commands, pulls the destination, renders the nodes
 * that render unpulled, then retires released, finished nodes. Retired nodes and connections
 * travel back on atomic lists pushed with release and emptied whole with acquire. render() slices
 * quanta into device buffers of any size, and the device stamp is published behind a sequence
 * counter so that readers never lock.
 */
#include "audio/graph/audio_graph.h"

#include "audio/graph/quantum_level.h"
#include "audio/graph/shared_block_responses.h"

#include <algorithm>
#include <chrono>

namespace {

// Quieter than this (-100 dBFS) the output counts as silent: a faded drone's tail is not sound.
constexpr double quietLevel = 1e-5;

} // namespace

AudioDestinationNode::AudioDestinationNode(AudioGraph& graph) : AudioNode(graph)
{ }

void AudioDestinationNode::process(const RenderQuantum& quantum)
{
    // The output counts as silent when mixInputs finds no sounding input; pull() then returns
    // nullptr, and renderQuantum writes zeros instead.
    setOutputSilent(!mixInputs(quantum, output()));
}

AudioGraph::AudioGraph(double sampleRate)
    : sampleRate_(sampleRate),
      waves_(PeriodicWaveSet::forRate(sampleRate)),
      destination_(*this),
      blockResponses_(std::make_unique<SharedBlockResponses>())
{ }

// The queue and backlog still own the Connection of every unapplied connect, because it was never
// linked. The other command kinds point at nodes that are freed below through nodes_.
AudioGraph::~AudioGraph()
{
    // The render side has stopped: what is still queued or retired is freed here.
    while (auto command = commands_.pop())
        if (command->kind == GraphCommand::Kind::connect)
            delete command->connection;
    for (const GraphCommand& command : backlog_)
        if (command.kind == GraphCommand::Kind::connect)
            delete command.connection;
    // Retired connections were unlinked from every list, so no source's outputs_ chain reaches
    // them and nothing is deleted twice.
    for (Connection* c = retiredConnections_.exchange(nullptr); c != nullptr;) {
        Connection* next = c->nextRetired;
        delete c;
        c = next;
    }
    // Each linked connection sits on exactly one source's outputs_ chain, so freeing chain by
    // chain frees each connection once.
    auto freeOutputs = [](AudioNode* node) {
        for (Connection* c = node->outputs_; c != nullptr;) {
            Connection* next = c->nextOutput;
            delete c;
            c = next;
        }
    };
    // nodes_ still holds retired nodes that collect() has not freed; their outputs_ were cleared
    // when they retired.
    for (AudioNode* node : nodes_) {
        freeOutputs(node);
        delete node;
    }
}

void AudioGraph::addNode(AudioNode* node)
{
    // The node is counted by nodeCount() at once, before the render side has seen it.
    nodes_.insert(node);
    GraphCommand command;
    command.kind = GraphCommand::Kind::addNode;
    command.node = node;
    post(command);
}

// This is reached from the deleter that adopt() gives the handle. It only marks the node; freeing
// waits until the render side retires it and collect() runs.
void AudioGraph::release(AudioNode* node)
{
    GraphCommand command;
    command.kind = GraphCommand::Kind::releaseNode;
    command.node = node;
    post(command);
}

bool AudioGraph::tryPost(const GraphCommand& command)
{
    // False when the fixed 16384-slot queue is full.
    return commands_.push(command);
}

void AudioGraph::flushBacklog()
{
    // Sends from the front, so commands reach the render side in the order they were posted.
    while (!backlog_.empty() && tryPost(backlog_.front()))
        backlog_.pop_front();
}

void AudioGraph::post(const GraphCommand& command)
{
    flushBacklog();
    // A new command must not overtake older ones. If any backlog remains after flushing, it queues
    // behind. Example: two commands are backlogged and the flush sends one, so the new command
    // goes after the other.
    if (!backlog_.empty() || !tryPost(command))
        backlog_.push_back(command);
}

void AudioGraph::collect()
{
    flushBacklog();
    // Acquire pairs with the release in retire(), so everything the render side wrote to the node
    // is visible before it is deleted.
    for (AudioNode* node = retiredNodes_.exchange(nullptr, std::memory_order_acquire); node != nullptr;) {
        AudioNode* next = node->nextRetired_;
        nodes_.erase(node);
        delete node;
        node = next;
    }
    for (Connection* c = retiredConnections_.exchange(nullptr, std::memory_order_acquire); c != nullptr;) {
        Connection* next = c->nextRetired;
        delete c;
        c = next;
    }
}

// --- Render side ---

void AudioGraph::applyCommands(const RenderQuantum& quantum)
{
    while (auto command = commands_.pop())
        apply(*command, quantum);
}

void AudioGraph::apply(const GraphCommand& command, const RenderQuantum& quantum)
{
    // Every command in a quantum takes its start time as now for automation and value changes.
    const double now = quantum.startTime();
    switch (command.kind) {
    case GraphCommand::Kind::addNode: {
        AudioNode* node = command.node;
        // The node is pushed onto the front of a doubly linked list, so that retire() can unlink
        // it without a walk.
        node->previousLive_ = nullptr;
        node->nextLive_ = liveNodes_;
        if (liveNodes_ != nullptr)
            liveNodes_->previousLive_ = node;
        liveNodes_ = node;
        // These nodes sit on a second, singly linked list that renderQuantum walks after the
        // destination.
        if (node->rendersUnpulled_) {
            node->nextUnpulled_ = unpulledNodes_;
            unpulledNodes_ = node;
        }
        break;
    }
    case GraphCommand::Kind::releaseNode:
        // Only marks the node; it retires later, once retirable() holds.
        command.node->released_ = true;
        break;
    case GraphCommand::Kind::connect:
        link(command.connection);
        break;
    case GraphCommand::Kind::disconnect:
        unlinkOutputs(command.node);
        break;
    case GraphCommand::Kind::automate:
        command.param->timeline_.insert(command.event, now);
        break;
    case GraphCommand::Kind::cancelAutomation:
        command.param->timeline_.cancel(command.event.time);
        break;
    case GraphCommand::Kind::setParamValue:
        command.param->timeline_.setValue(command.event.value, now);
        break;
    case GraphCommand::Kind::nodeMessage:
        command.node->receive(command.message, quantum);
        break;
    }
}

void AudioGraph::link(Connection* connection)
{
    // A source feeds few targets, where a bus may have hundreds of inputs: look for the pair
    // among the source's outputs.
    for (Connection* c = connection->source->outputs_; c != nullptr; c = c->nextOutput) {
        if (c->targetNode == connection->targetNode && c->targetParam == connection->targetParam) {
            // The render side never frees memory, so the duplicate goes back to collect() instead
            // of being deleted here.
            retireConnection(connection); // already connected
            return;
        }
    }
    // inputLink points at the pointer that holds the connection, so unlinkOutputs can remove it
    // from the target's inputs without walking them.
    Connection*& inputs =
        connection->targetNode != nullptr ? connection->targetNode->inputs_ : connection->targetParam->inputs_;
    connection->nextInput = inputs;
    connection->inputLink = &inputs;
    if (inputs != nullptr)
        inputs->inputLink = &connection->nextInput;
    inputs = connection;
    connection->nextOutput = connection->source->outputs_;
    connection->source->outputs_ = connection;
    // True only for a source's sole output. Example: a first connect leaves nextOutput null, so
    // true; a second makes it false. pull() then renders into a scratch block.
    connection->source->feedsOnePlace_ = connection->nextOutput == nullptr;
}

void AudioGraph::unlinkOutputs(AudioNode* node)
{
    for (Connection* c = node->outputs_; c != nullptr;) {
        Connection* next = c->nextOutput;
        *c->inputLink = c->nextInput;
        if (c->nextInput != nullptr)
            c->nextInput->inputLink = c->inputLink;
        retireConnection(c);
        c = next;
    }
    node->outputs_ = nullptr;
    node->feedsOnePlace_ = false;
}

void AudioGraph::retireConnection(Connection* connection)
{
    connection->nextRetired = retiredConnections_.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads the current head into nextRetired, so the loop
    // just retries.
    while (!retiredConnections_.compare_exchange_weak(connection->nextRetired, connection, std::memory_order_release,
                                                      std::memory_order_relaxed)) {
    }
}

void AudioGraph::retire(AudioNode* node)
{
    if (node->previousLive_ != nullptr)
        node->previousLive_->nextLive_ = node->nextLive_;
    else
        liveNodes_ = node->nextLive_;
    if (node->nextLive_ != nullptr)
        node->nextLive_->previousLive_ = node->previousLive_;
    // The list is singly linked, so the walk looks for the pointer that holds this node.
    if (node->rendersUnpulled_) {
        AudioNode** link = &unpulledNodes_;
        while (*link != node)
            link = &(*link)->nextUnpulled_;
        *link = node->nextUnpulled_;
    }
    // No inputs remain, since retirable() demanded none; cutting the outputs stops anything from
    // pulling the node.
    unlinkOutputs(node);
    node->retiring();
    node->nextRetired_ = retiredNodes_.load(std::memory_order_relaxed);
    // Once this exchange succeeds, the interface thread may delete the node, so nothing touches it
    // afterwards.
    while (!retiredNodes_.compare_exchange_weak(node->nextRetired_, node, std::memory_order_release,
                                                std::memory_order_relaxed)) {
    }
}

void AudioGraph::renderQuantum(float* out)
{
    RenderQuantum quantum;
    quantum.startFrame = renderedFrames_.load(std::memory_order_relaxed);
    quantum.index = quantumIndex_++;
    quantum.sampleRate = sampleRate_;
    quantum.scratch = &scratch_;

    applyCommands(quantum);
    // Frees every scratch block, including the output blocks held since the last quantum by nodes
    // rendered unpulled.
    scratch_.release(0); // what a node rendered unpulled last quantum held
    const float* mixed = destination_.pull(quantum);
    if (mixed != nullptr) {
        std::copy(mixed, mixed + RenderQuantum::frames, out);
        // Example: a quantum at startFrame 256 with any sample at or above 1e-5 sets soundedFrames
        // to 384.
        if (!allBelow(mixed, quietLevel))
            soundedFrames_.store(quantum.startFrame + RenderQuantum::frames, std::memory_order_release);
    } else {
        std::fill(out, out + RenderQuantum::frames, 0.0f);
    }

    // A node the destination already pulled this quantum returns its cached result without
    // rendering again.
    for (AudioNode* node = unpulledNodes_; node != nullptr; node = node->nextUnpulled_)
        node->pull(quantum);

    // The nodes that rendered and could retire put themselves forward as they rendered, while
    // their state was at hand (retiring one may not stop another, so each is asked again).
    // Walking every live node finds those that nothing pulls; with thousands of nodes that
    // walk is slow, so it is done every few quanta only.
    while (AudioNode* node = candidates_) {
        candidates_ = node->nextCandidate_;
        if (node->retirable(quantum))
            retire(node);
    }
    // Sweeps on quanta 0, 16, 32 and so on.
    if (quantum.index % quantaBetweenSweeps == 0) {
        for (AudioNode* node = liveNodes_; node != nullptr;) {
            // next is read first because retire() rewrites this node's links.
            AudioNode* next = node->nextLive_;
            if (node->retirable(quantum))
                retire(node);
            node = next;
        }
    }
    // Published last, with release, so a reader of renderedFrames() sees the whole quantum done.
    renderedFrames_.store(quantum.startFrame + RenderQuantum::frames, std::memory_order_release);
}

std::int64_t AudioGraph::steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AudioGraph::stampDeviceRequest()
{
    // The frames handed out so far: the quanta rendered, less what the carry still holds.
    const std::int64_t handed =
        renderedFrames_.load(std::memory_order_relaxed) - (RenderQuantum::frames - carryOffset_);
    const std::int64_t nanos = steadyNanos();
    const std::uint32_t sequence = stampSequence_.load(std::memory_order_relaxed);
    stampSequence_.store(sequence + 1, std::memory_order_relaxed);
    // The odd sequence is ordered before the new values; a reader that saw those values then sees
    // the sequence changed.
    std::atomic_thread_fence(std::memory_order_release);
    stampFrame_.store(handed, std::memory_order_relaxed);
    stampNanos_.store(nanos, std::memory_order_relaxed);
    stampSequence_.store(sequence + 2, std::memory_order_release);
}

std::optional<AudioGraph::DeviceStamp> AudioGraph::deviceStamp() const
{
    for (;;) {
        const std::uint32_t before = stampSequence_.load(std::memory_order_acquire);
        // 0 means no device has asked yet; the first stamp leaves 2.
        if (before == 0)
            return std::nullopt;
        DeviceStamp stamp{stampFrame_.load(std::memory_order_relaxed), stampNanos_.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd value means a write was under way, and a changed one means the read was torn;
        // either way the loop reads again.
        if (before % 2 == 0 && stampSequence_.load(std::memory_order_relaxed) == before)
            return stamp;
    }
}

void AudioGraph::render(float* out, std::size_t frames)
{
    while (frames > 0) {
        // carryOffset_ starts at a full quantum, so the first call renders one.
        if (carryOffset_ == RenderQuantum::frames) {
            renderQuantum(carry_);
            carryOffset_ = 0;
        }
        // Example: a request for 480 frames from offset 0 takes 128, 128, 128 and 96, leaving
        // offset 96; the next call hands out the remaining 32 first.
        const std::size_t take = std::min<std::size_t>(frames, RenderQuantum::frames - carryOffset_);
        std::copy(carry_ + carryOffset_, carry_ + carryOffset_ + take, out);
        carryOffset_ += static_cast<int>(take);
        out += take;
        frames -= take;
    }
}
