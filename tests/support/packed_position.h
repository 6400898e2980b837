// A mouse position packed as a button message's lParam carries it and as the
// editor takes it: x in the low 16 bits, y in the high 16. Shared by the tests
// and the benchmarks.
#pragma once

#include <cstdint>

constexpr uint32_t Pack(uint16_t x, uint16_t y) { return uint32_t(x) | uint32_t(y) << 16; }
