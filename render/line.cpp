// Row-by-row line drawing. The horizontal travel is spread over all n rows of the
// line (the divisor is the row count, not the row difference) and the start is
// biased by 0x7FFF, one unit under a half, so every position rounds to the
// nearest column and one exactly half-way between two goes to the left one;
// tests/core/line_test.cpp shows what that gives at the end points.
#include "render/line.h"

#include "render/surface.h"

static bool ColumnInside(int32_t x) { return x >= 0 && x < SurfaceWidth; }
static bool RowInside(int32_t y) { return y >= 0 && y < SurfaceHeight; }

void FillSpan(int32_t xa, int32_t xb, int32_t row) {
  if (!ColumnInside(xa) || !ColumnInside(xb) || !RowInside(row)) return;
  int32_t lo = xa;
  int32_t hi = xb;
  if (!(xb > xa)) {
    lo = xb;
    hi = xa;
  }
  int32_t count = hi - lo;
  if (count == 0) count = 1;
  uint32_t* pixel = &Surface[row * SurfaceWidth + lo];
  for (int32_t i = 0; i < count; ++i) pixel[i] = LineColour;
  MarkWritten(lo, row, lo + count, row + 1);
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!ColumnInside(x1) || !ColumnInside(x2) || !RowInside(y1) || !RowInside(y2)) return;
  if (y1 == y2) {
    FillSpan(x1, x2, y1);
    return;
  }
  int32_t xS = x1, yS = y1, xE = x2, yE = y2;
  if (y2 < y1) {
    xS = x2;
    yS = y2;
    xE = x1;
    yE = y1;
  }
  const int32_t rows = yE - yS + 1;
  const int32_t slope = ((xE - xS) * 65536) / rows;  // truncates toward zero
  int32_t position = xS * 65536 + 0x7FFF;
  for (int32_t row = yS; row <= yE; ++row) {
    const int32_t next = position + slope;
    FillSpan(int32_t(uint32_t(next) >> 16), int32_t(uint32_t(position) >> 16), row);
    position = next;
  }
}
