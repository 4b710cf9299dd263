#pragma once
// Small fixed vectors of samples in the compiler's portable vector extension: arithmetic on a
// whole vector at once, lowered to whatever SIMD the target has. The render loops keep values
// that do not wait on each other in them.

using TwoDoubles = double __attribute__((vector_size(2 * sizeof(double))));
using TwoFloats = float __attribute__((vector_size(2 * sizeof(float))));
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));

// Writes the lanes to consecutive samples, wherever they lie.
template <typename Lanes>
inline void storeLanes(float* at, Lanes lanes)
{
    using Unaligned [[gnu::aligned(alignof(float)), gnu::may_alias]] = Lanes;
    *reinterpret_cast<Unaligned*>(at) = lanes;
}
