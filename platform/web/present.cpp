// StretchDIBits for the one call the program makes: the whole Surface, 1:1,
// onto the canvas. The program presents the whole surface on every pass, as it
// must on Windows, but converting and copying 5 MB into the canvas every 2 ms
// would be nearly all the cost of a page at rest. So, as the X11 layer does,
// this reads the core's record of what was written since the last presentation
// and copies just that rectangle, its words turned into the canvas's RGBA
// bytes; the whole surface the first time. A pass with nothing written does no
// canvas work at all, and the canvas still always shows the whole surface.
//
// A browser may drop a canvas's contents (memory pressure, a GPU reset) and
// give it back blank with a contextrestored event; as Windows asks for a
// repaint, that event asks the next presentation for the whole surface. It is
// known from the event alone: reading the canvas back would cost every pass.
// After the end no pass comes, so the event's handler paints the picture kept
// at the end itself.
#include <emscripten.h>

#include <cstdint>

#include "platform/web/layer.h"
#include "render/surface.h"

// The rectangle being copied, as RGBA bytes row after row, at its own width.
static uint8_t CanvasBytes[SurfacePixelCount * 4];
static bool PresentedOnce;
static constexpr SurfaceArea WholeSurface = {0, 0, SurfaceWidth, SurfaceHeight};

// Module.bezierLayer counts the passes and the canvas writes, for the tests and
// the frame-loop measurement; a test that sets its `areas` to a list gets every
// written rectangle appended to it as [left, top, width, height].
// clang-format off
EM_JS(void, CountPass, (), {
  const layer = Module.bezierLayer || (Module.bezierLayer = {passes: 0, writes: 0, areas: null});
  layer.passes++;
});

// The browser's request, taken once: the canvas was given back blank.
EM_JS(bool, CanvasAsksForWholeSurface, (), {
  const layer = Module.bezierLayer;
  const asked = layer.wholeAsked === true;
  layer.wholeAsked = false;
  return asked;
});

EM_JS(void, WatchCanvasContents, (), {
  Module.bezierCanvas.addEventListener("contextrestored", () => {
    const layer = Module.bezierLayer;
    if (layer.endPicture) layer.endPicture();
    else layer.wholeAsked = true;
  });
});

// The whole surface's bytes, ready for a blank canvas after the end
// (PutCanvasArea, below, is a function of the same script).
EM_JS(void, KeepEndPicture, (const uint8_t* bytes, int width, int height), {
  if (!Module.bezierContext || !Module.bezierLayer) return;  // nothing was shown
  Module.bezierLayer.endPicture = () => PutCanvasArea(bytes, 0, 0, width, height);
});

EM_JS(void, PutCanvasArea, (const uint8_t* bytes, int left, int top, int width, int height), {
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4);
  Module.bezierContext.putImageData(new ImageData(pixels, width, height), left, top);
  const layer = Module.bezierLayer;
  layer.writes++;
  if (layer.areas) layer.areas.push([left, top, width, height]);
});
// clang-format on

// Surface words hold blue in bits 0-7, green 8-15, red 16-23; the canvas takes
// red, green, blue, alpha bytes, and every pixel is opaque.
static void ConvertArea(const SurfaceArea& area) {
  uint8_t* to = CanvasBytes;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* row = Surface + y * SurfaceWidth;
    for (int32_t x = area.Left; x < area.Right; ++x) {
      const uint32_t pixel = row[x];
      *to++ = static_cast<uint8_t>(pixel >> 16);
      *to++ = static_cast<uint8_t>(pixel >> 8);
      *to++ = static_cast<uint8_t>(pixel);
      *to++ = 0xFF;
    }
  }
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!IsWholeSurfaceCall(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                          lpBits, lpbmi, iUsage, rop))
    return 0;
  CountPass();
  SurfaceArea area = TakeWrittenArea();
  if (!PresentedOnce) WatchCanvasContents();
  if (!PresentedOnce || CanvasAsksForWholeSurface()) area = WholeSurface;
  PresentedOnce = true;
  if (area.Left >= area.Right || area.Top >= area.Bottom) return SurfaceHeight;
  ConvertArea(area);
  PutCanvasArea(CanvasBytes, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
  return SurfaceHeight;
}

void KeepPictureAfterEnd() {
  ConvertArea(WholeSurface);
  KeepEndPicture(CanvasBytes, SurfaceWidth, SurfaceHeight);
}
