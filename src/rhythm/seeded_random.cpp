/*
 * Keeps a 32-bit xorshift state, stepping it once per draw and dividing it by 2^32 to give a
 * fraction.
 */
#include "rhythm/seeded_random.h"

SeededRandom::SeededRandom(std::int64_t seed) : state_(static_cast<std::uint32_t>(seed))
{
    if (state_ == 0)
        state_ = 1;
}

double SeededRandom::operator()()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
}

SeededRandom seededRandom(std::int64_t seed)
{
    return SeededRandom(seed);
}
