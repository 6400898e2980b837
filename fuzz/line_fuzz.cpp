// Fuzzes DrawLine and FillSpan with any 32-bit coordinates. With every coordinate
// inside the surface the pixels written must be exactly those of the model below;
// with any outside, nothing may be written at all.
//
// The model works row by row from the closed form: row yS + k gets the run between
// the columns of xS * 65536 + 0x7FFF + k * slope and of the same with k + 1, every
// position computed afresh in 64-bit arithmetic, where the line steps one row at a
// time in 32 bits. It also checks what that rule promises: the first and last
// columns are the end points' own, every row has a run, and the runs add up to
// the horizontal travel plus one pixel per degenerate row.
//
// An input holds up to eight operations; the surface is compared with the union
// of their pixels once, after the last, since one pass over the five megabytes of
// Surface costs more than all the drawing.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "render/line.h"
#include "render/surface.h"

// The pixels the operations of one input should have written, all LineColour:
// operations only add pixels, so their union is what the surface must show.
static bool Expected[SurfacePixelCount];
static int32_t ExpectedInBlock[BlockCount];

// The operations of the input, for the message when a check fails.
struct Operation {
  const char* name;
  int32_t v[4];
};
static Operation Operations[8];
static int OperationCount;

// The box of the pixels the model gives the current operation.
static SurfaceArea ModelArea;

static bool ColumnInside(int64_t x) { return x >= 0 && x <= SurfaceWidth - 1; }
static bool RowInside(int64_t y) { return y >= 0 && y <= SurfaceHeight - 1; }

// Returns the pixels of the run, which the line model adds up.
static int64_t ModelSpan(int64_t xa, int64_t xb, int64_t row) {
  const int64_t lo = xa < xb ? xa : xb;
  const int64_t hi = xa < xb ? xb : xa;
  const int64_t count = hi == lo ? 1 : hi - lo;
  for (int64_t x = lo; x < lo + count; ++x) {
    const int64_t index = row * SurfaceWidth + x;
    if (!Expected[index]) ++ExpectedInBlock[index / BlockPixels];
    Expected[index] = true;
  }
  ModelArea =
      JoinAreas(ModelArea, {int32_t(lo), int32_t(row), int32_t(lo + count), int32_t(row + 1)});
  return count;
}

// Column of a 16.16 position: the integer part, rounded towards minus infinity.
static int64_t ColumnOf(int64_t position) {
  return position >= 0 ? position / 65536 : -((-position + 65535) / 65536);
}

FUZZ_UNTRACED static void ModelLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  if (y1 == y2) {
    ModelSpan(x1, x2, y1);
    return;
  }
  const bool firstOnTop = y1 < y2;
  const int64_t xS = firstOnTop ? x1 : x2, yS = firstOnTop ? y1 : y2;
  const int64_t xE = firstOnTop ? x2 : x1, yE = firstOnTop ? y2 : y1;
  const int64_t rows = yE - yS + 1;
  const int64_t slope = (xE - xS) * 65536 / rows;  // C++ division truncates towards zero
  int64_t pixels = 0, degenerate = 0;
  for (int64_t k = 0; k < rows; ++k) {
    const int64_t from = ColumnOf(xS * 65536 + 0x7FFF + k * slope);
    const int64_t to = ColumnOf(xS * 65536 + 0x7FFF + (k + 1) * slope);
    if (k == 0)
      FUZZ_CHECK(from == xS, "model: first column %lld, start %lld", (long long)from,
                 (long long)xS);
    if (k == rows - 1)
      FUZZ_CHECK(to == xE, "model: last column %lld, end %lld", (long long)to, (long long)xE);
    FUZZ_CHECK(ColumnInside(from) && ColumnInside(to), "model: column outside the surface");
    pixels += ModelSpan(from, to, yS + k);
    degenerate += from == to;
  }
  const int64_t travel = xE > xS ? xE - xS : xS - xE;
  FUZZ_CHECK(pixels == travel + degenerate, "model: %lld pixels, travel %lld, %lld degenerate rows",
             (long long)pixels, (long long)travel, (long long)degenerate);
}

// Each operation records as written at least the pixels the model gives it; as
// the surface ends up holding exactly the model's pixels, every pixel the
// operation wrote is then in its record.
static void CheckOperationArea() {
  const SurfaceArea recorded = TakeWrittenArea();
  CheckAreaInsideSurface(recorded);
  if (ModelArea.Left >= ModelArea.Right) return;  // the model writes nothing
  CheckAreaHolds(recorded, ModelArea.Left, ModelArea.Top);
  CheckAreaHolds(recorded, ModelArea.Right - 1, ModelArea.Bottom - 1);
}

static void PrintOperations() {
  for (int i = 0; i < OperationCount; ++i) {
    const Operation& op = Operations[i];
    std::fprintf(stderr, "  %s(%d, %d, %d, %d)\n", op.name, op.v[0], op.v[1], op.v[2], op.v[3]);
  }
}

// Compares Surface with the expected pixels, block by block, and clears both.
FUZZ_UNTRACED static void CheckAndClear() {
  for (int32_t block = 0; block < BlockCount; ++block) {
    if (BlockIsZero(block)) {
      if (ExpectedInBlock[block] == 0) continue;
      PrintOperations();
      FUZZ_CHECK(false, "%d pixels missing from rows %d to %d", ExpectedInBlock[block],
                 block * BlockPixels / SurfaceWidth,
                 ((block + 1) * BlockPixels - 1) / SurfaceWidth);
    }
    for (int32_t i = block * BlockPixels; i < (block + 1) * BlockPixels; ++i) {
      const uint32_t want = Expected[i] ? LineColour : 0;
      if (Surface[i] != want) PrintOperations();
      FUZZ_CHECK(Surface[i] == want, "pixel (%d,%d) holds 0x%08X, expected 0x%08X",
                 i % SurfaceWidth, i / SurfaceWidth, Surface[i], want);
      Surface[i] = 0;
      Expected[i] = false;
    }
    ExpectedInBlock[block] = 0;
  }
  SurfaceMayBeDirty = false;
}

// Values on and around the edges of the surface and of the 32-bit range.
// Laid out by hand, one row a line.
// clang-format off
static const int32_t EdgeValues[] = {0,  1,  -1, SurfaceHeight - 1, SurfaceHeight, SurfaceWidth - 1, SurfaceWidth,
                                     SurfaceWidth + 1, 0xFFFF, 0x10000, 0x7FFF, INT32_MAX, INT32_MIN, -SurfaceWidth};
// clang-format on
constexpr uint32_t EdgeValueCount = sizeof EdgeValues / sizeof EdgeValues[0];

// How a coordinate comes from its 32 bits (two control bits each): as it is,
// reduced into the surface (twice as likely), or picked from the edge values.
static int32_t DecodeCoordinate(unsigned mode, uint32_t bits, int32_t limit) {
  switch (mode) {
    case 0:
      return int32_t(bits);
    case 3:
      return EdgeValues[bits % EdgeValueCount];
    default:
      return int32_t(bits % uint32_t(limit));
  }
}

// Up to 8 operations per input, each 18 bytes: a control byte (bit 0: line or
// span), a second byte that with the control byte's other seven bits gives each
// coordinate its two mode bits, and four 32-bit values. A span uses the first
// three as xa, xb and row.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearSurface();
  SurfaceWillBeWritten();
  TakeWrittenArea();  // what earlier inputs left recorded
  ByteReader input{data, size};
  for (OperationCount = 0; OperationCount < 8 && !input.AtEnd(); ++OperationCount) {
    const uint8_t control = input.Take8();
    const uint16_t modes = uint16_t(control >> 1 | input.Take8() << 7);
    const bool line = control & 1;
    int32_t v[4];
    for (int i = 0; i < 4; ++i) {
      // A line's odd values are rows; a span's third value is its row.
      const bool row = line ? (i % 2 == 1) : (i == 2);
      v[i] = DecodeCoordinate((modes >> (2 * i)) & 3, input.Take32(),
                              row ? SurfaceHeight : SurfaceWidth);
    }
    ModelArea = NoSurfaceArea;
    if (line) {
      Operations[OperationCount] = {"DrawLine", {v[0], v[1], v[2], v[3]}};
      if (ColumnInside(v[0]) && RowInside(v[1]) && ColumnInside(v[2]) && RowInside(v[3])) {
        ModelLine(v[0], v[1], v[2], v[3]);
      }
      DrawLine(v[0], v[1], v[2], v[3]);
    } else {
      Operations[OperationCount] = {"FillSpan", {v[0], v[1], v[2], 0}};
      if (ColumnInside(v[0]) && ColumnInside(v[1]) && RowInside(v[2])) ModelSpan(v[0], v[1], v[2]);
      FillSpan(v[0], v[1], v[2]);
    }
    CheckOperationArea();
  }
  CheckAndClear();
  return 0;
}
