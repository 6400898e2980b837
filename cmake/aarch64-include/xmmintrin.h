// SSE on 64-bit ARM: SIMDe's implementation of the intrinsics on NEON, under
// their x86 names. On the aarch64 include path only: on x86 SIMDe includes the
// compiler's own xmmintrin.h, would find this file again and fail.
#pragma once

// The same settings as emmintrin.h, which says why.
#define SIMDE_ENABLE_NATIVE_ALIASES
#define SIMDE_FAST_CONVERSION_RANGE
#include <simde/x86/sse.h>
