// SSE2 on 64-bit ARM: SIMDe's implementation of the intrinsics on NEON, under
// their x86 names. On the aarch64 include path only: on x86 SIMDe includes the
// compiler's own emmintrin.h, would find this file again and fail.
#pragma once

// The x86 names (_mm_add_ps, __m128), so the core's source is the same on every
// target.
#define SIMDE_ENABLE_NATIVE_ALIASES
// The float-to-integer conversions without SIMDe's check for values outside the
// 32-bit range (where x86 answers 0x80000000): every value the program converts
// is a sample inside the surface, since the curve refuses points outside it, so
// the answer is the same bits and a pass of four samples is shorter (61 to 53
// instructions, bench/curve-loop-instructions.sh). The rounding stays frintn,
// nearest with ties to even, as under x86's default MXCSR. Never
// SIMDE_FAST_MATH: it may change results.
#define SIMDE_FAST_CONVERSION_RANGE
#include <simde/x86/sse2.h>
