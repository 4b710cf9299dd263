/*
 * Keeps a power-of-two array indexed by a running sample count masked to its size. The writer
 * publishes the count after storing; the reader reads back from it.
 */
#include "audio/graph/sample_ring.h"

#include <algorithm>
#include <bit>

// A capacity of 100 becomes 128 slots with mask 127; at least 2 slots.
SampleRing::SampleRing(std::size_t capacity)
    : samples_(new std::atomic<float>[std::bit_ceil(std::max<std::size_t>(capacity, 2))]),
      mask_(std::bit_ceil(std::max<std::size_t>(capacity, 2)) - 1)
{
    for (std::size_t i = 0; i <= mask_; ++i)
        samples_[i].store(0.0f, std::memory_order_relaxed);
}

void SampleRing::write(std::span<const float> samples)
{
    std::uint64_t position = written_.load(std::memory_order_relaxed);
    for (float sample : samples)
        samples_[position++ & mask_].store(sample, std::memory_order_relaxed);
    // Stored after the samples with release, so a reader that acquires this count sees them.
    written_.store(position, std::memory_order_release);
}

void SampleRing::readLatest(std::span<float> out) const
{
    const std::uint64_t end = written_.load(std::memory_order_acquire);
    // Only the last capacity() samples can still be in the ring.
    const auto available = static_cast<std::size_t>(std::min<std::uint64_t>(end, capacity()));
    const std::size_t take = std::min(out.size(), available);
    const std::size_t missing = out.size() - take;
    // Zeros for what was never written (or no longer fits the ring).
    std::fill(out.begin(), out.begin() + missing, 0.0f);
    std::uint64_t position = end - take;
    for (std::size_t i = missing; i < out.size(); ++i)
        out[i] = samples_[position++ & mask_].load(std::memory_order_relaxed);
}
