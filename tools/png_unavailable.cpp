// The WebAssembly build of bezier-replay has no zlib (the toolchain's package
// has no ports), so it writes PPM only; asked for a PNG, it says so and fails.
#include "tools/image_writers.h"

bool WritePng(std::FILE*, const uint32_t*, int, int) {
  std::fputs("bezier-replay: this build writes PPM only; use a name ending in .ppm\n", stderr);
  return false;
}
