// How SIMDe maps the SSE intrinsics here, the same for every file that uses them.
#pragma once
// The x86 names (_mm_add_ps, __m128), so the core's source is the same on every
// target.
#define SIMDE_ENABLE_NATIVE_ALIASES
