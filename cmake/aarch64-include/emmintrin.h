// SSE2 on 64-bit ARM: SIMDe's implementation of the intrinsics on NEON, under
// their x86 names. On the aarch64 include path only: on x86 SIMDe includes the
// compiler's own emmintrin.h, would find this file again and fail.
#pragma once
#include "simde_options.h"
#include <simde/x86/sse2.h>
