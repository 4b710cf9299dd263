#pragma once
// The graph shared by the two sides. The interface thread creates nodes, posts every change
// as a command into a fixed-capacity single-producer single-consumer queue and frees what
// the render side hands back. The render side applies the commands at the start of each
// quantum, renders the destination and the analysers, and retires ended nodes (and the
// connections to and from them) through a lock-free list back to the interface thread.
// The render side never locks, allocates, frees or calls the system.

#include "audio/graph/audio_node.h"
#include "audio/graph/audio_param.h"
#include "audio/graph/param_timeline.h"
#include "audio/graph/periodic_wave.h"
#include "audio/graph/render_quantum.h"
#include "audio/graph/scratch_blocks.h"
#include "audio/graph/spsc_queue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>

class SharedBlockResponses;

// One change from the interface thread to the render side.
struct GraphCommand {
    enum class Kind : std::uint8_t {
        addNode,          // node
        releaseNode,      // node: the last handle is gone
        connect,          // connection
        disconnect,       // node: all its outputs
        automate,         // param, event
        cancelAutomation, // param, event.time
        setParamValue,    // param, event.value
        nodeMessage,      // node, message
    };
    Kind kind = Kind::addNode;
    AudioNode* node = nullptr;
    AudioParam* param = nullptr;
    Connection* connection = nullptr;
    AutomationEvent event{};
    NodeMessage message{};
};

// The destination: sums its inputs into the output.
class AudioDestinationNode final : public AudioNode {
public:
    explicit AudioDestinationNode(AudioGraph& graph);

private:
    void process(const RenderQuantum& quantum) override;
};

class AudioGraph : public std::enable_shared_from_this<AudioGraph> {
public:
    explicit AudioGraph(double sampleRate);
    ~AudioGraph(); // frees every node; the render side must have stopped
    AudioGraph(const AudioGraph&) = delete;
    AudioGraph& operator=(const AudioGraph&) = delete;

    double sampleRate() const { return sampleRate_; } // any thread
    // Frames rendered so far, published after each quantum. Any thread.
    std::int64_t renderedFrames() const { return renderedFrames_.load(std::memory_order_acquire); }
    // The frame after the last quantum that carried sound (any sample at or above -100 dBFS).
    // Any thread.
    std::int64_t soundedFrames() const { return soundedFrames_.load(std::memory_order_acquire); }
    // Where the device's clock stood at the start of its latest request for frames: the frames
    // handed out before it, and the steady clock's nanoseconds then. Nothing until a device has
    // asked (offline rendering never does). Any thread.
    struct DeviceStamp {
        std::int64_t frame = 0;
        std::int64_t nanos = 0;
    };
    std::optional<DeviceStamp> deviceStamp() const;
    // The steady clock in nanoseconds, as device stamps hold it. Any thread.
    static std::int64_t steadyNanos();
    AudioDestinationNode& destination() { return destination_; } // interface thread
    const PeriodicWaveSet& waves() const { return *waves_; }     // any thread

    // --- Interface thread ---

    // Takes a new node into the graph and returns the handle that keeps it from being retired.
    template <typename Node>
    std::shared_ptr<Node> adopt(Node* node)
    {
        addNode(node);
        return std::shared_ptr<Node>(node, [graph = shared_from_this()](Node* released) { graph->release(released); });
    }
    // Queues a command for the render side (never drops one: a full queue overflows into a
    // backlog that is sent on the next call).
    void post(const GraphCommand& command);
    // Frees the nodes and connections the render side has retired, and sends any backlog.
    void collect();
    // Nodes created and not yet freed (the destination not counted).
    std::size_t nodeCount() const { return nodes_.size(); }

    // --- Render side ---

    // Renders the next 128 frames into `out`.
    void renderQuantum(float* out);
    // The block responses that steady biquads of the same settings share.
    SharedBlockResponses& blockResponses() { return *blockResponses_; }
    // Puts forward a node that has rendered this quantum and may be retired after it.
    void nominateForRetirement(AudioNode* node)
    {
        node->nextCandidate_ = candidates_;
        candidates_ = node;
    }
    // Renders `frames` frames into `out`, quantum by quantum, carrying the rest of a quantum
    // over to the next call (so any device buffer size works).
    void render(float* out, std::size_t frames);
    // A device asks for its next frames now: stamps the clock for deviceStamp().
    void stampDeviceRequest();

private:
    void addNode(AudioNode* node);
    void release(AudioNode* node);
    void flushBacklog();
    bool tryPost(const GraphCommand& command);

    // Render side.
    void applyCommands(const RenderQuantum& quantum);
    void apply(const GraphCommand& command, const RenderQuantum& quantum);
    void link(Connection* connection);
    void unlinkOutputs(AudioNode* node);
    void retire(AudioNode* node);
    void retireConnection(Connection* connection);

    const double sampleRate_;
    std::shared_ptr<const PeriodicWaveSet> waves_;
    AudioDestinationNode destination_;

    SpscQueue<GraphCommand, 16384> commands_;
    std::deque<GraphCommand> backlog_;                     // interface side
    std::unordered_set<AudioNode*> nodes_;                 // interface side: every node not yet freed
    std::atomic<AudioNode*> retiredNodes_{nullptr};        // render -> interface
    std::atomic<Connection*> retiredConnections_{nullptr}; // render -> interface

    // Render side.
    static constexpr std::uint64_t quantaBetweenSweeps = 16;
    AudioNode* liveNodes_ = nullptr;
    AudioNode* unpulledNodes_ = nullptr; // the live nodes that render even when nothing pulls them
    AudioNode* candidates_ = nullptr;    // nodes that rendered this quantum and may retire
    std::uint64_t quantumIndex_ = 0;
    std::atomic<std::int64_t> renderedFrames_{0};
    std::atomic<std::int64_t> soundedFrames_{0};
    // The device stamp, behind a sequence number that is odd while it is being written: a
    // reader that sees it change reads again. Written by the render side only.
    std::atomic<std::uint32_t> stampSequence_{0};
    std::atomic<std::int64_t> stampFrame_{0};
    std::atomic<std::int64_t> stampNanos_{0};
    alignas(16) float carry_[RenderQuantum::frames]{};
    int carryOffset_ = RenderQuantum::frames; // frames of carry_ already handed out
    ScratchBlocks scratch_;
    std::unique_ptr<SharedBlockResponses> blockResponses_;
};
