// Press and release handling. Which control point an event sets depends only on
// PressCount: the first press of a cycle sets P0, every other press P2; a release
// at count 1 sets P1, any other release sets P3 and draws the curve.
#include "editor/editor.h"

#include "render/bezier.h"
#include "render/line.h"
#include "render/surface.h"

uint8_t PressCount = 0;
MousePosition PressPosition = {0, 0};
MousePosition ReleasePosition = {0, 0};

static MousePosition Unpack(uint32_t position) {
  return {uint16_t(position & 0xFFFF), uint16_t(position >> 16)};
}

// Control points read the stored words as signed 16-bit values; inside the
// client area that is the same number as the unsigned reading.
static ControlPoint MakePoint(MousePosition position) {
  return {float(int16_t(position.x)), float(int16_t(position.y)), 0.0f};
}

void OnButtonDown(uint32_t position) {
  PressCount = uint8_t(PressCount + 1);
  PlotMarker(position);
  PressPosition = Unpack(position);
  if (PressCount == 1) {
    ControlPoints.P0 = MakePoint(PressPosition);
  } else {
    ControlPoints.P2 = MakePoint(PressPosition);
  }
}

void OnButtonUp(uint32_t position) {
  PlotMarker(position);
  ReleasePosition = Unpack(position);
  DrawLine(PressPosition.x, PressPosition.y, ReleasePosition.x, ReleasePosition.y);
  if (PressCount == 1) {
    ControlPoints.P1 = MakePoint(ReleasePosition);
    return;
  }
  ControlPoints.P3 = MakePoint(ReleasePosition);
  DrawCurve();
  PressCount = 0;
}
