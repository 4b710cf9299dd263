#pragma once
// The seeded generator of the random silent beats: a 32-bit xorshift, so that a
// playback with the same seed silences the same beats.

#include <cstdint>

class SeededRandom {
public:
    // Seeds are reduced to 32 bits, and 0 becomes 1 (xorshift would stay at 0 for ever).
    explicit SeededRandom(std::int64_t seed);

    // The next number, strictly between 0 and 1.
    double operator()();

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

SeededRandom seededRandom(std::int64_t seed);
