// Helpers shared by the fuzz targets of the drawing core: looking at Surface
// quickly. fuzz_check.h has what every target needs.
#pragma once

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "render/surface.h"

// The checks below look at millions of pixels per input; tracing their
// comparisons for the fuzzer's guidance made it ten times slower and told it
// nothing about the code under test, so they are FUZZ_UNTRACED.

// Surface is looked at in blocks of 1024 pixels (one 4 KiB page), compared with
// a block of zeros by memcmp: the fuzzers spend most of their time finding the
// few pages a drawing touched, and memcmp does that far faster than a loop.
constexpr int32_t BlockPixels = 1024;
constexpr int32_t BlockCount = SurfacePixelCount / BlockPixels;
static_assert(SurfacePixelCount % BlockPixels == 0, "Surface is a whole number of blocks");

FUZZ_UNTRACED inline bool PixelsAreZero(const uint32_t* first, int32_t count) {
  static const uint32_t Zeros[BlockPixels] = {};
  while (count > 0) {
    const int32_t chunk = count < BlockPixels ? count : BlockPixels;
    if (std::memcmp(first, Zeros, size_t(chunk) * sizeof(uint32_t)) != 0) return false;
    first += chunk;
    count -= chunk;
  }
  return true;
}

FUZZ_UNTRACED inline bool BlockIsZero(int32_t block) {
  return PixelsAreZero(&Surface[block * BlockPixels], BlockPixels);
}

// False once a check has looked at every block and cleared what it found, so the
// next input can start without a second pass over the whole surface.
inline bool SurfaceMayBeDirty = true;

// Back to the all-black start, touching only the blocks that were written.
FUZZ_UNTRACED inline void ClearSurface() {
  if (!SurfaceMayBeDirty) return;
  for (int32_t block = 0; block < BlockCount; ++block) {
    if (!BlockIsZero(block))
      std::memset(&Surface[block * BlockPixels], 0, BlockPixels * sizeof(uint32_t));
  }
  SurfaceMayBeDirty = false;
}

// What a call records as written must lie inside the surface, since the
// presentation sends exactly that rectangle.
inline void CheckAreaInsideSurface(const SurfaceArea& area) {
  if (area.Left >= area.Right || area.Top >= area.Bottom) return;  // nothing recorded
  FUZZ_CHECK(
      area.Left >= 0 && area.Top >= 0 && area.Right <= SurfaceWidth && area.Bottom <= SurfaceHeight,
      "the written area (%d,%d)-(%d,%d) reaches outside the surface", area.Left, area.Top,
      area.Right, area.Bottom);
}

// A pixel written outside the recorded area would never reach the screen.
inline void CheckAreaHolds(const SurfaceArea& area, int32_t x, int32_t y) {
  FUZZ_CHECK(x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom,
             "pixel (%d,%d) was written outside the recorded area (%d,%d)-(%d,%d)", x, y, area.Left,
             area.Top, area.Right, area.Bottom);
}

// Called before anything draws, so that a check that stops half-way (which only
// an abort does) cannot leave a false "clean".
inline void SurfaceWillBeWritten() { SurfaceMayBeDirty = true; }
