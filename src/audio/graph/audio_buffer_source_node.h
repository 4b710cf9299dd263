#pragma once
// AudioBufferSourceNode: plays an AudioBuffer once, from `offset` seconds into it, starting
// at `when`; it ends by itself at the buffer's end. A buffer of another sample rate is read
// at its own rate with linear interpolation.

#include "audio/graph/audio_buffer.h"
#include "audio/graph/audio_scheduled_source_node.h"

#include <memory>

class AudioBufferSourceNode final : public AudioScheduledSourceNode {
public:
    explicit AudioBufferSourceNode(AudioGraph& graph);

    // Sets the buffer to play; only the first buffer given is taken (as the W3C text allows
    // it to be set once). Interface thread.
    void setBuffer(std::shared_ptr<const AudioBuffer> buffer);
    const std::shared_ptr<const AudioBuffer>& buffer() const { return buffer_; } // interface thread

    using AudioScheduledSourceNode::start;
    // Starts at `when`, reading from `offset` seconds into the buffer (clamped to the buffer).
    // Interface thread.
    void start(double when, double offset);

private:
    enum { bufferMessage = firstSourceMessage };

    void receive(const NodeMessage& message, const RenderQuantum& quantum) override;
    void process(const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;

    std::shared_ptr<const AudioBuffer> buffer_; // interface side; keeps the samples alive

    // Render side.
    const float* samples_ = nullptr;
    std::size_t length_ = 0;
    double step_ = 1.0; // buffer frames per context frame
};
