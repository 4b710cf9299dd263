#pragma once
// A lock-free ring of the latest samples of a stream: one thread writes (the render or
// capture thread), another reads the most recent window (the interface thread). The writer
// never waits; a reader that copies while the writer laps it may get a window that mixes
// two laps, which does not happen while the reader takes far less than the ring's length.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class SampleRing {
public:
    // Holds at least `capacity` samples (rounded up to a power of two). Interface thread.
    explicit SampleRing(std::size_t capacity);

    // Appends samples. Writer thread.
    void write(std::span<const float> samples);
    // Copies the latest out.size() samples, oldest first; zeros where nothing was written
    // yet. Reader thread.
    void readLatest(std::span<float> out) const;
    // Samples written so far. Any thread.
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }
    std::size_t capacity() const { return mask_ + 1; }

private:
    std::unique_ptr<std::atomic<float>[]> samples_;
    std::size_t mask_;
    std::atomic<std::uint64_t> written_{0};
};
