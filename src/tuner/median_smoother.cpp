/*
 * Holds the latest pitches in arrival order and sorts a copy of them on each push to read the
 * median, so values() keeps the arrival order.
 */
#include "tuner/median_smoother.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double jumpCents = 80;

} // namespace

MedianSmoother::MedianSmoother(int size) : size_(std::max(1, size))
{
    // One spare slot each, since push appends before it drops the oldest.
    buf_.reserve(size_ + 1);
    sorted_.reserve(size_ + 1);
}

double MedianSmoother::push(double hz)
{
    if (!buf_.empty() && std::abs(1200 * std::log2(hz / buf_.back())) > jumpCents)
        buf_.clear();
    buf_.push_back(hz);
    if (static_cast<int>(buf_.size()) > size_)
        buf_.erase(buf_.begin());
    sorted_.assign(buf_.begin(), buf_.end());
    std::sort(sorted_.begin(), sorted_.end());
    return sorted_[sorted_.size() / 2];
}
