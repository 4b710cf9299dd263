#pragma once
// Room for the quanta of samples that live only while a node renders: its params' per-frame
// values, and the output of a node that feeds one place, which is read once, by that place,
// and may be written over as soon as it has been. A few blocks used again and again stay in
// the cache, where each node's own buffer would be one more cold block per node per quantum.
// Handed out in stack order: a node takes its output block before it renders, its params and
// inputs take theirs above it, and what is above is given back when the node is done.
// Render thread only.

#include "audio/graph/render_quantum.h"

class ScratchBlocks {
public:
    static constexpr int capacity = 64;

    // A block of one quantum's samples, or null when all are in use (a very deep graph).
    float* take() { return top_ < capacity ? blocks_[top_++] : nullptr; }
    int mark() const { return top_; }
    void release(int mark) { top_ = mark; }

private:
    int top_ = 0;
    alignas(64) float blocks_[capacity][RenderQuantum::frames]{};
};
