#pragma once
// AudioBuffer: one channel of samples at a sample rate. Filled on the interface thread before
// it is given to a buffer source, and not changed afterwards.

#include <cstddef>
#include <span>
#include <vector>

class AudioBuffer {
public:
    AudioBuffer(std::size_t length, double sampleRate);

    std::size_t length() const { return samples_.size(); }             // any thread
    double sampleRate() const { return sampleRate_; }                  // any thread
    double duration() const { return length() / sampleRate_; }         // any thread
    std::span<float> getChannelData() { return samples_; }             // interface thread
    std::span<const float> getChannelData() const { return samples_; } // any thread

private:
    std::vector<float> samples_;
    double sampleRate_;
};
