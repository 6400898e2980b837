// The presentation's canvas half: the area platform/shared/presentation.cpp
// chooses (the whole surface the first time, then what was written and what
// was asked for) goes onto the canvas, its words turned into the canvas's RGBA
// bytes. A pass with nothing to send does no canvas work at all. Reading the
// Surface's words is why this file includes render/surface.h.
//
// A browser may drop a canvas's contents (memory pressure, a GPU reset) and
// give it back blank with a contextrestored event; as Windows asks for a
// repaint, that event asks the shared policy to redraw the whole surface at
// the next presentation. It is known from the event alone: reading the canvas
// back would cost every pass. After the end no pass comes, so the event's
// handler paints the picture kept at the end itself.
#include <emscripten.h>

#include <cstdint>

#include "platform/web/layer.h"
#include "render/surface.h"

// The rectangle being copied, as RGBA bytes row after row, at its own width.
static uint8_t CanvasBytes[SurfacePixelCount * 4];
static constexpr SurfaceArea WholeSurface = {0, 0, SurfaceWidth, SurfaceHeight};

// Module.bezierLayer counts the passes and the canvas writes, for the tests and
// the frame-loop measurement; a test that sets its `areas` to a list gets every
// written rectangle appended to it as [left, top, width, height]. It is made at
// the first pass, which also starts watching the canvas's contents: a blank
// canvas given back asks for the whole surface at the next pass or, after the
// end, is painted from the picture kept then. One call a pass counts it and
// answers whether the browser asked, so a pass crosses into the page once
// before it has something to put there.
// clang-format off
EM_JS(bool, CountPassAndTakeWholeAsk, (), {
  let layer = Module.bezierLayer;
  if (!layer) {
    layer = Module.bezierLayer = {passes: 0, writes: 0, areas: null, wholeAsked: false};
    Module.bezierCanvas.addEventListener("contextrestored", () => {
      if (layer.endPicture) layer.endPicture();
      else layer.wholeAsked = true;
    });
  }
  layer.passes++;
  const asked = layer.wholeAsked;
  layer.wholeAsked = false;
  return asked;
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
      PixelToRGB(row[x], to);
      to[3] = 0xFF;
      to += 4;
    }
  }
}

bool PreparePresentation() {
  if (CountPassAndTakeWholeAsk()) AskToRedraw(0, 0, SurfaceWidth, SurfaceHeight);
  return true;
}

void PresentArea(const SurfaceArea& area) {
  ConvertArea(area);
  PutCanvasArea(CanvasBytes, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
}

void KeepPictureAfterEnd() {
  ConvertArea(WholeSurface);
  KeepEndPicture(CanvasBytes, SurfaceWidth, SurfaceHeight);
}
