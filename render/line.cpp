// Row-by-row line drawing. The horizontal travel is spread over all n rows of the
// line (the divisor is the row count, not the row difference) and the start is
// biased by 0x7FFF, one unit under a half, so every position rounds to the
// nearest column and one exactly half-way between two goes to the left one;
// tests/core/line_test.cpp shows what that gives at the end points.
#include "render/line.h"

#include "render/surface.h"

static bool ColumnInside(int32_t x) { return x >= 0 && x < SurfaceWidth; }
static bool RowInside(int32_t y) { return y >= 0 && y < SurfaceHeight; }

// The columns a span between xa and xb covers: First to End-1, at least one.
struct Run {
  int32_t First, End;
};

static Run RunBetween(int32_t xa, int32_t xb) {
  int32_t lo = xa;
  int32_t hi = xb;
  if (!(xb > xa)) {
    lo = xb;
    hi = xa;
  }
  return {lo, hi == lo ? lo + 1 : hi};
}

static void FillRun(Run run, int32_t row) {
  uint32_t* pixel = &Surface[row * SurfaceWidth + run.First];
  const int32_t count = run.End - run.First;
  for (int32_t i = 0; i < count; ++i) pixel[i] = LineColour;
}

void FillSpan(int32_t xa, int32_t xb, int32_t row) {
  if (!ColumnInside(xa) || !ColumnInside(xb) || !RowInside(row)) return;
  const Run run = RunBetween(xa, xb);
  FillRun(run, row);
  MarkWritten(run.First, row, run.End, row + 1);
}

static int32_t ColumnOf(int32_t position) { return int32_t(uint32_t(position) >> 16); }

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
  const int32_t start = xS * 65536 + 0x7FFF;
  int32_t position = start;
  for (int32_t row = yS; row <= yE; ++row) {
    const int32_t next = position + slope;
    FillRun(RunBetween(ColumnOf(next), ColumnOf(position)), row);
    position = next;
  }
  // Recorded once for the whole line: the columns only move one way, so the
  // first and the last row's runs reach furthest left and right.
  const Run first = RunBetween(ColumnOf(start + slope), ColumnOf(start));
  const Run last = RunBetween(ColumnOf(position), ColumnOf(position - slope));
  MarkWritten(first.First < last.First ? first.First : last.First, yS,
              first.End > last.End ? first.End : last.End, yE + 1);
}
