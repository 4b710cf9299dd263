/*
 * Turns start and stop calls into messages and tracks on the render side when a source sounds.
 * start and stop run on the interface thread, where startCalled_ drops a second start and any stop
 * that comes before a start. receive turns each message's time into a frame and moves a time in
 * the past up to the quantum's first frame. finished and soundingFrames then read startFrame_,
 * stopFrame_ and ended_.
 */
#include "audio/graph/audio_scheduled_source_node.h"

#include <algorithm>
#include <cmath>

AudioScheduledSourceNode::AudioScheduledSourceNode(AudioGraph& graph) : AudioNode(graph)
{ }

void AudioScheduledSourceNode::start(double when)
{
    startWith(when, 0.0);
}

void AudioScheduledSourceNode::startWith(double when, double extra)
{
    if (startCalled_)
        return;
    startCalled_ = true;
    post({startMessage, std::isfinite(when) ? when : 0.0, extra, nullptr});
}

void AudioScheduledSourceNode::stop(double when)
{
    if (!startCalled_)
        return;
    post({stopMessage, std::isfinite(when) ? when : 0.0, 0.0, nullptr});
}

void AudioScheduledSourceNode::receive(const NodeMessage& message, const RenderQuantum& quantum)
{
    if (message.code == startMessage) {
        started_ = true;
        // A start in the past starts now.
        startFrame_ = std::max(frameAtTime(message.first, quantum.sampleRate), quantum.startFrame);
        startExtra_ = message.second;
        onStart();
    } else if (message.code == stopMessage) {
        stopFrame_ = std::max(frameAtTime(message.first, quantum.sampleRate), quantum.startFrame);
    }
    // Until its start the source is silent, and rendering it can wait.
    setSilentUntil(started_ && stopFrame_ > startFrame_ ? startFrame_ : 0);
}

bool AudioScheduledSourceNode::finished(const RenderQuantum& quantum) const
{
    // True in the quantum that holds stopFrame_ or ends just before it, since no later frame can
    // sound.
    return !started_ || ended_ || quantum.startFrame + RenderQuantum::frames >= stopFrame_;
}

bool AudioScheduledSourceNode::soundingFrames(const RenderQuantum& quantum, int& begin, int& end) const
{
    if (!started_ || ended_)
        return false;
    const std::int64_t first = std::max(startFrame_, quantum.startFrame);
    const std::int64_t last = std::min(stopFrame_, quantum.startFrame + RenderQuantum::frames);
    // The quantum lies wholly before the start or at or after the stop.
    if (first >= last)
        return false;
    begin = static_cast<int>(first - quantum.startFrame);
    end = static_cast<int>(last - quantum.startFrame);
    return true;
}
