#pragma once
// Small fixed vectors of samples in the compiler's portable vector extension: arithmetic on a
// whole vector at once, lowered to whatever SIMD the target has. The render loops keep values
// that do not wait on each other in them.

using TwoDoubles = double __attribute__((vector_size(2 * sizeof(double))));
using FourDoubles = double __attribute__((vector_size(4 * sizeof(double))));
using TwoFloats = float __attribute__((vector_size(2 * sizeof(float))));
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));
using EightFloats = float __attribute__((vector_size(8 * sizeof(float))));
using FourInts = int __attribute__((vector_size(4 * sizeof(int))));
using EightInts = int __attribute__((vector_size(8 * sizeof(int))));

// Writes the lanes to consecutive samples, wherever they lie. Vectors wider than 16 bytes go
// through std::memcpy instead: passed by value to a function, they are not the same call with
// and without AVX.
template <typename Lanes>
inline void storeLanes(float* at, Lanes lanes)
{
    using Unaligned [[gnu::aligned(alignof(float)), gnu::may_alias]] = Lanes;
    *reinterpret_cast<Unaligned*>(at) = lanes;
}

// Narrows two vectors of four doubles to one of eight floats, the first's lanes first. Inlined
// where it is used, so that it is built for the same processors as the loop around it.
[[gnu::always_inline]] inline void narrowInto(EightFloats& out, const FourDoubles& early, const FourDoubles& late)
{
    out = __builtin_shufflevector(__builtin_convertvector(early, FourFloats), __builtin_convertvector(late, FourFloats),
                                  0, 1, 2, 3, 4, 5, 6, 7);
}

// A render loop built twice: with AVX2, where a vector holds eight floats, and for any x86-64
// processor; the one the processor can run is chosen as the program loads. Multiplies and adds
// stay apart (no fused multiply-add), so both give the same samples.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define WIDE_RENDER_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_RENDER_LOOP
#endif
