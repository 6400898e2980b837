// Fuzzes the editor: any sequence of presses and releases at any packed position,
// inside the surface or far outside it, as the window would never deliver them.
//
// What may not happen is a write outside Surface. Surface is defined in the core,
// so we cannot put guard words right next to it; AddressSanitizer puts a redzone
// after every global of an instrumented file and reports any store into it, which
// covers the array's end and the globals around it. What we can see ourselves is
// checked after every event: the editor's globals and SurfaceHeader (zero, since
// nothing here fills it) against a model of what each event does to them. After
// the whole input every pixel is checked once (a full scan after every event would
// make the run a hundred times slower): only black, the marker white and the line
// green may appear, every in-surface event position holds a dot or something drawn
// over it, and nothing lies outside the box of the points a drawing could use.
#include <cmath>
#include <cstring>

#include "editor/editor.h"
#include "fuzz/fuzz_support.h"
#include "render/bezier.h"
#include "render/surface.h"

static ControlPointSet StartPoints;

// Bounds the work per input: enough presses in a row to wrap PressCount twice.
constexpr int MaxEvents = 2048;

struct EditorModel {
  uint8_t pressCount;
  uint16_t press[2];
  uint16_t release[2];
  ControlPointSet points;
};
static EditorModel Model;

// The box every drawing lies in: event positions inside the surface, the start of
// PressPosition (0, 0) and the start control points.
static int32_t BoxLeft, BoxTop, BoxRight, BoxBottom;

// In-surface positions seen, to check each still shows a mark at the end.
static uint32_t SeenPositions[MaxEvents];
static int SeenCount;

static void GrowBox(int32_t x, int32_t y) {
  if (x < BoxLeft) BoxLeft = x;
  if (x > BoxRight) BoxRight = x;
  if (y < BoxTop) BoxTop = y;
  if (y > BoxBottom) BoxBottom = y;
}

static void GrowBox(const ControlPoint& point) { GrowBox(int32_t(point.x), int32_t(point.y)); }

static void ResetEditor() {
  PressCount = 0;
  PressPosition = {0, 0};
  ReleasePosition = {0, 0};
  ControlPoints = StartPoints;
  Model = {0, {0, 0}, {0, 0}, StartPoints};
  BoxLeft = BoxRight = 0;
  BoxTop = BoxBottom = 0;
  GrowBox(StartPoints.P0);
  GrowBox(StartPoints.P1);
  GrowBox(StartPoints.P2);
  GrowBox(StartPoints.P3);
  SeenCount = 0;
}

// A 16-bit word read as a two's-complement number, written out rather than cast.
static float SignedWord(uint16_t word) {
  return float(word >= 0x8000 ? int32_t(word) - 0x10000 : int32_t(word));
}

static ControlPoint ModelPoint(const uint16_t position[2]) {
  return {SignedWord(position[0]), SignedWord(position[1]), 0.0f};
}

static void ModelEvent(bool press, uint32_t position) {
  uint16_t* stored = press ? Model.press : Model.release;
  stored[0] = uint16_t(position);
  stored[1] = uint16_t(position >> 16);
  if (press) {
    Model.pressCount = uint8_t(Model.pressCount + 1);
    (Model.pressCount == 1 ? Model.points.P0 : Model.points.P2) = ModelPoint(stored);
  } else if (Model.pressCount == 1) {
    Model.points.P1 = ModelPoint(stored);
  } else {
    Model.points.P3 = ModelPoint(stored);
    Model.pressCount = 0;
  }
}

static bool SamePoints(const ControlPointSet& a, const ControlPointSet& b) {
  return std::memcmp(&a, &b, sizeof(ControlPointSet)) == 0;
}

static void CheckStateAfterEvent(int event) {
  FUZZ_CHECK(PressCount == Model.pressCount, "event %d: PressCount %u, expected %u", event,
             PressCount, Model.pressCount);
  FUZZ_CHECK(PressPosition.x == Model.press[0] && PressPosition.y == Model.press[1],
             "event %d: PressPosition (%u,%u), expected (%u,%u)", event, PressPosition.x,
             PressPosition.y, Model.press[0], Model.press[1]);
  FUZZ_CHECK(ReleasePosition.x == Model.release[0] && ReleasePosition.y == Model.release[1],
             "event %d: ReleasePosition (%u,%u), expected (%u,%u)", event, ReleasePosition.x,
             ReleasePosition.y, Model.release[0], Model.release[1]);
  FUZZ_CHECK(SamePoints(ControlPoints, Model.points),
             "event %d: ControlPoints differ from the model", event);
  static const SurfaceHeaderRecord ZeroHeader = {};
  FUZZ_CHECK(std::memcmp(&SurfaceHeader, &ZeroHeader, sizeof ZeroHeader) == 0,
             "event %d: SurfaceHeader was written", event);
}

FUZZ_UNTRACED static void CheckSurfaceAfterInput(const SurfaceArea& recorded) {
  for (int i = 0; i < SeenCount; ++i) {
    const uint32_t x = SeenPositions[i] & 0xFFFF;
    const uint32_t y = SeenPositions[i] >> 16;
    FUZZ_CHECK(Surface[y * SurfaceWidth + x] != 0, "no mark at the event position (%u,%u)", x, y);
  }
  for (int32_t block = 0; block < BlockCount; ++block) {
    if (BlockIsZero(block)) continue;
    for (int32_t i = block * BlockPixels; i < (block + 1) * BlockPixels; ++i) {
      const uint32_t pixel = Surface[i];
      if (pixel == 0) continue;
      const int32_t x = i % SurfaceWidth;
      const int32_t y = i / SurfaceWidth;
      FUZZ_CHECK(pixel == MarkerColour || pixel == LineColour, "pixel (%d,%d) holds 0x%08X", x, y,
                 pixel);
      FUZZ_CHECK(x >= BoxLeft && x <= BoxRight && y >= BoxTop && y <= BoxBottom,
                 "pixel (%d,%d) lies outside the box (%d,%d)-(%d,%d) of the points drawn with", x,
                 y, BoxLeft, BoxTop, BoxRight, BoxBottom);
      CheckAreaHolds(recorded, x, y);
    }
    std::memset(&Surface[block * BlockPixels], 0, BlockPixels * sizeof(uint32_t));
  }
  SurfaceMayBeDirty = false;
}

// Coordinates on and around the edges of the surface and of the 16-bit words.
// Laid out by hand, one row a line.
// clang-format off
static const uint16_t EdgeWords[] = {0,      1,      SurfaceHeight - 1, SurfaceHeight, SurfaceWidth - 1,
                                     SurfaceWidth,   SurfaceWidth + 1,  0x7FFF,        0x8000,
                                     0xFFFE, 0xFFFF};
// clang-format on
constexpr uint32_t EdgeWordCount = sizeof EdgeWords / sizeof EdgeWords[0];

// One event record is five bytes: a control byte, then 32 bits for the position.
// Control bit 0: press (1) or release (0). Bits 1-2: how the 32 bits become a
// position: as they are, reduced into the surface (twice as likely, since that is
// where the drawing happens), or picked from the edge values. Bits 3-7: repeat
// the event 9 times per unit, so a few records can wrap PressCount.
static uint32_t DecodePosition(unsigned mode, uint32_t bits) {
  const uint16_t low = uint16_t(bits);
  const uint16_t high = uint16_t(bits >> 16);
  switch (mode) {
    case 0:
      return bits;
    case 3:
      return uint32_t(EdgeWords[low % EdgeWordCount]) | uint32_t(EdgeWords[high % EdgeWordCount])
                                                            << 16;
    default:
      return uint32_t(low % SurfaceWidth) | uint32_t(high % SurfaceHeight) << 16;
  }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartPoints = ControlPoints;  // before any event has changed them
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearSurface();
  ResetEditor();
  SurfaceWillBeWritten();
  TakeWrittenArea();  // what earlier inputs left recorded
  ByteReader input{data, size};
  int events = 0;
  while (!input.AtEnd() && events < MaxEvents) {
    const uint8_t control = input.Take8();
    const bool press = control & 1;
    const uint32_t position = DecodePosition((control >> 1) & 3, input.Take32());
    const int repeat = 1 + 9 * (control >> 3);
    const uint32_t x = position & 0xFFFF;
    const uint32_t y = position >> 16;
    const bool inside = x < uint32_t(SurfaceWidth) && y < uint32_t(SurfaceHeight);
    if (inside) {
      GrowBox(int32_t(x), int32_t(y));
      SeenPositions[SeenCount++] = position;
    }
    for (int r = 0; r < repeat && events < MaxEvents; ++r, ++events) {
      if (press) {
        OnButtonDown(position);
      } else {
        OnButtonUp(position);
      }
      ModelEvent(press, position);
      CheckStateAfterEvent(events);
    }
  }
  const SurfaceArea recorded = TakeWrittenArea();
  CheckAreaInsideSurface(recorded);
  CheckSurfaceAfterInput(recorded);
  return 0;
}
