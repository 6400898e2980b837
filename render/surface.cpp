// The pixel surface, its presentation header, the record of what was written
// and the marker dot.
#include "render/surface.h"

alignas(SurfaceAlignment) uint32_t Surface[SurfacePixelCount];

SurfaceHeaderRecord SurfaceHeader;

SurfaceArea WrittenArea = NoSurfaceArea;

SurfaceArea TakeWrittenArea() {
  const SurfaceArea taken = WrittenArea;
  WrittenArea = NoSurfaceArea;
  return taken;
}

void FillSurfaceHeader() { SurfaceHeader = SurfaceHeaderValues; }

void PlotMarker(uint32_t position) {
  uint32_t x = position & 0xFFFF;
  uint32_t y = position >> 16;
  // A bounds test, not a mask: masking the index to 20 bits would move every dot
  // of the lower fifth of the window up near the top.
  if (x < uint32_t(SurfaceWidth) && y < uint32_t(SurfaceHeight)) {
    Surface[y * uint32_t(SurfaceWidth) + x] = MarkerColour;
    MarkWritten(int32_t(x), int32_t(y), int32_t(x) + 1, int32_t(y) + 1);
  }
}
