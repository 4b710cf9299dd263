#pragma once
// Room for the per-frame values of the params being rendered: a few quanta of samples that
// stay in the cache, where each param's own buffer would be one more cold block per node.
// Handed out in stack order: a node's params take theirs while the node renders, and the
// node gives them back when it is done. Render thread only.

#include "audio/graph/render_quantum.h"

class ParamScratch {
public:
    static constexpr int capacity = 64;

    // A block of one quantum's values, or null when all are in use (a very deep graph).
    float* take() { return top_ < capacity ? blocks_[top_++] : nullptr; }
    int mark() const { return top_; }
    void release(int mark) { top_ = mark; }

private:
    int top_ = 0;
    alignas(64) float blocks_[capacity][RenderQuantum::frames]{};
};
