#pragma once
// What every source node shares: it sounds from start(when) until stop(when), both absolute
// context times, at frame round(when × sampleRate). A second start, or a stop before start,
// is ignored (the W3C text makes them errors); a later stop replaces an earlier one.

#include "audio/graph/audio_node.h"

#include <algorithm>
#include <cstdint>
#include <limits>

class AudioScheduledSourceNode : public AudioNode {
public:
    // Starts sounding at `when` (now, when it is in the past). Interface thread.
    void start(double when = 0.0);
    // Stops sounding at `when` (now, when it is in the past). Interface thread.
    void stop(double when = 0.0);

protected:
    explicit AudioScheduledSourceNode(AudioGraph& graph);

    enum MessageCode { startMessage = 1, stopMessage = 2, firstSourceMessage = 16 };

    // Posts the start with the node's own extra argument (the buffer source's offset).
    void startWith(double when, double extra);

    // --- Render side ---
    void receive(const NodeMessage& message, const RenderQuantum& quantum) override;
    bool finished(const RenderQuantum& quantum) const override;
    // The frames [begin, end) of the quantum that sound; false when none does.
    bool soundingFrames(const RenderQuantum& quantum, int& begin, int& end) const;
    // Silences the frames of `out` outside [begin, end), which are mostly none.
    static void silenceOutside(float* out, int begin, int end)
    {
        if (begin > 0)
            std::fill(out, out + begin, 0.0f);
        if (end < RenderQuantum::frames)
            std::fill(out + end, out + RenderQuantum::frames, 0.0f);
    }
    // Called by a source that has run out by itself (a buffer played to its end).
    void markEnded() { ended_ = true; }
    // The extra start argument, once started.
    double startExtra() const { return startExtra_; }
    std::int64_t startFrame() const { return startFrame_; }
    // Called when the start message arrives, for sources that reset state there.
    virtual void onStart() { }

private:
    // Interface side.
    bool startCalled_ = false;

    // Render side.
    bool started_ = false;
    bool ended_ = false;
    std::int64_t startFrame_ = 0;
    std::int64_t stopFrame_ = std::numeric_limits<std::int64_t>::max();
    double startExtra_ = 0.0;
};
