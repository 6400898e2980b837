// The program with a few pixels put into its surface before it starts, in
// colours it never draws itself: red, green and blue all different, and the
// top byte, which presentation ignores, set. Every colour the program draws
// has red equal to blue, so only such pixels show that the page's conversion
// keeps each channel in its place. The page lists them in Module.bezierColours
// as [x, y, word] for the test to work out what the canvas must hold.
#include <emscripten.h>

#include <cstdint>

#include "render/surface.h"
#include "shell/window.h"

struct ColourPixel {
  int32_t x, y;
  uint32_t word;
};

static const ColourPixel ColourPixels[] = {
    {0, 0, 0x00123456},    {1, 0, 0x00FF0000},    {2, 0, 0x000000FF},       {3, 0, 0x0000FF00},
    {1279, 0, 0xAB010203}, {0, 1023, 0x00FE8001}, {1279, 1023, 0xFF7F00C0}, {640, 512, 0x00C0FFEE},
};

// clang-format off
EM_JS(void, ListColour, (int x, int y, uint32_t word), {
  (Module.bezierColours || (Module.bezierColours = [])).push([x, y, word >>> 0]);
});
// clang-format on

int main() {
  for (const ColourPixel& pixel : ColourPixels) {
    Surface[pixel.y * SurfaceWidth + pixel.x] = pixel.word;
    ListColour(pixel.x, pixel.y, pixel.word);
  }
  // The first presentation puts the whole surface on the canvas.
  if (!Startup()) Shutdown(StartupFailedExitCode);
  RunFrameLoop();
  Shutdown(static_cast<UINT>(MessageRecord.wParam));
}
