/*
 * Plays one buffer from a read position worked out anew each quantum from the frames elapsed since
 * the start frame. The buffer reaches the render side as a message carrying its raw pointer, while
 * buffer_ keeps it alive. process copies or interpolates the samples, and finished retires the
 * node once the read position passes the end, whether or not anything pulled it.
 */
#include "audio/graph/audio_buffer_source_node.h"

#include "audio/graph/lanes.h"

#include <algorithm>
#include <cmath>

namespace {

// `count` samples, each `fraction` of the way from one buffer sample to the next.
WIDE_RENDER_LOOP
void readBetween(const float* from, float fraction, float* out, int count)
{
    // Reads from[k + 1] for every k, so the caller passes only samples that have a right
    // neighbour.
    for (int k = 0; k < count; ++k)
        out[k] = from[k] + fraction * (from[k + 1] - from[k]);
}

} // namespace

AudioBufferSourceNode::AudioBufferSourceNode(AudioGraph& graph) : AudioScheduledSourceNode(graph)
{ }

void AudioBufferSourceNode::setBuffer(std::shared_ptr<const AudioBuffer> buffer)
{
    // A second buffer, or a null one, is ignored.
    if (buffer_ != nullptr || buffer == nullptr)
        return;
    buffer_ = std::move(buffer);
    post({bufferMessage, 0.0, 0.0, buffer_.get()});
}

void AudioBufferSourceNode::start(double when, double offset)
{
    startWith(when, std::isfinite(offset) ? std::max(offset, 0.0) : 0.0);
}

void AudioBufferSourceNode::receive(const NodeMessage& message, const RenderQuantum& quantum)
{
    if (message.code == bufferMessage) {
        const auto* buffer = static_cast<const AudioBuffer*>(message.data);
        samples_ = buffer->getChannelData().data();
        length_ = buffer->length();
        // A 44100 Hz buffer in a 48000 Hz context gives 0.91875 buffer frames per output frame.
        step_ = buffer->sampleRate() / quantum.sampleRate;
    } else {
        AudioScheduledSourceNode::receive(message, quantum);
    }
}

bool AudioBufferSourceNode::finished(const RenderQuantum& quantum) const
{
    if (AudioScheduledSourceNode::finished(quantum))
        return true;
    if (samples_ == nullptr)
        return false; // a buffer may still be given
    // Past the buffer's end whether or not anything pulled it, so that a source cut off from
    // the output still retires.
    const double startPosition = startExtra() * step_ * quantum.sampleRate;
    const auto framesAfter = static_cast<double>(quantum.startFrame + RenderQuantum::frames - startFrame());
    // With 1000 samples, step 1 and no extra start, the node finishes in the quantum that ends
    // 1000 or more frames after its start frame.
    return startPosition + framesAfter * step_ >= static_cast<double>(length_);
}

void AudioBufferSourceNode::process(const RenderQuantum& quantum)
{
    int begin = 0;
    int end = 0;
    if (samples_ == nullptr || !soundingFrames(quantum, begin, end)) {
        setOutputSilent(true);
        return;
    }
    float* out = output();
    silenceOutside(out, begin, end);

    // The read position follows from the frame count, so nothing drifts.
    const double startPosition = startExtra() * step_ * quantum.sampleRate;
    const double elapsed = static_cast<double>(quantum.startFrame + begin - startFrame());
    double position = startPosition + elapsed * step_;
    const double last = static_cast<double>(length_);
    int i = begin;
    if (step_ == 1.0) {
        // Read at the buffer's own rate: one fraction between neighbours for every frame.
        const auto first = static_cast<std::size_t>(position);
        const float fraction = static_cast<float>(position - std::floor(position));
        // Zero when the start already lies past the end, so nothing is copied and the rest of the
        // quantum is filled with silence.
        const std::size_t available = first < length_ ? length_ - first : 0;
        const int count = static_cast<int>(std::min<std::size_t>(available, end - begin));
        const float* from = samples_ + first;
        if (fraction == 0.0f) {
            std::copy_n(from, count, out + begin);
        } else {
            // That last sample is blended toward zero, as the general path below does past the
            // end.
            const int inside = count - (first + count == length_ ? 1 : 0); // the last has no right neighbour
            readBetween(from, fraction, out + begin, inside);
            if (inside < count)
                out[begin + inside] = from[inside] * (1.0f - fraction);
        }
        i = begin + count;
        position += count;
    } else {
        for (; i < end && position < last; ++i) {
            const auto index = static_cast<std::size_t>(position);
            const float fraction = static_cast<float>(position - index);
            const float next = index + 1 < length_ ? samples_[index + 1] : 0.0f;
            out[i] = samples_[index] + fraction * (next - samples_[index]);
            position += step_;
        }
    }
    // The buffer ran out inside this quantum.
    if (i < end) {
        std::fill(out + i, out + end, 0.0f);
        markEnded();
    } else if (position >= last) {
        markEnded();
    }
    setOutputSilent(false);
}
