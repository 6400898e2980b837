// Fuzzes DrawCurve with control points of any bits: NaN, infinities, huge,
// negative, denormal, or anywhere inside the surface down to 1/65536 of a pixel.
// A point outside the surface (NaN counts as outside) must mean nothing is
// written. With all four inside, every written pixel is CurveColour and lies in
// the box of the points' rounded coordinates, and the last sample (t just under
// 1) lands on the pixel of P3.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "render/bezier.h"
#include "render/surface.h"

// Samples lie in the box of the control points up to rounding error, far under
// this; a coordinate this close to a half may round either way.
constexpr double Slack = 1.0 / 1024;

static bool CoordinateInside(float value, int32_t size) {
  return !std::isnan(value) && value >= 0.0f && value <= float(size - 1);
}

static bool PointInside(const ControlPoint& point) {
  return CoordinateInside(point.x, SurfaceWidth) && CoordinateInside(point.y, SurfaceHeight);
}

static bool NearHalf(float value) {
  const double fraction = double(value) - std::floor(double(value));
  return std::fabs(fraction - 0.5) < 1.0 / 64;
}

static float Bits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values on and around the edges, and the ones no mouse could give.
static float EdgeValue(uint32_t bits, int32_t size) {
  const float top = float(size - 1);
  const float values[] = {0.0f,
                          -0.0f,
                          std::nextafter(0.0f, -1.0f),
                          std::nextafter(0.0f, 1.0f),
                          0.5f,
                          top,
                          std::nextafter(top, 0.0f),
                          std::nextafter(top, 1e9f),
                          top - 0.5f,
                          float(size),
                          -1.0f,
                          std::nanf(""),
                          -std::nanf(""),
                          INFINITY,
                          -INFINITY,
                          3.4e38f,
                          -3.4e38f,
                          2147483648.0f};
  return values[bits % (sizeof values / sizeof values[0])];
}

// Two mode bits per coordinate: the raw bits; a multiple of 1/4 inside the
// surface, which meets the ties of the rounding; a multiple of 1/65536 inside;
// or an edge value.
static float DecodeCoordinate(unsigned mode, uint32_t bits, int32_t size) {
  switch (mode) {
    case 0:
      return Bits(bits);
    case 1:
      return float(double(bits % uint32_t((size - 1) * 4 + 1)) / 4);
    case 2:
      return float(double(bits % uint32_t((size - 1) * 65536 + 1)) / 65536);
    default:
      return EdgeValue(bits, size);
  }
}

// All four points inside: only CurveColour, only inside the box, and the pixel of
// P3 among them.
FUZZ_UNTRACED static void CheckCurveInside(const ControlPointSet& given,
                                           const SurfaceArea& recorded) {
  const ControlPoint* points[4] = {&given.P0, &given.P1, &given.P2, &given.P3};
  double minX = given.P0.x, maxX = given.P0.x, minY = given.P0.y, maxY = given.P0.y;
  for (const ControlPoint* point : points) {
    minX = std::fmin(minX, point->x);
    maxX = std::fmax(maxX, point->x);
    minY = std::fmin(minY, point->y);
    maxY = std::fmax(maxY, point->y);
  }
  // Rounded as the curve rounds its samples: to nearest, ties to even.
  const int32_t left = int32_t(std::nearbyint(minX - Slack)),
                right = int32_t(std::nearbyint(maxX + Slack));
  const int32_t top = int32_t(std::nearbyint(minY - Slack)),
                bottom = int32_t(std::nearbyint(maxY + Slack));

  if (!NearHalf(given.P3.x) && !NearHalf(given.P3.y)) {
    const int32_t x = int32_t(std::nearbyint(given.P3.x)), y = int32_t(std::nearbyint(given.P3.y));
    FUZZ_CHECK(Surface[y * SurfaceWidth + x] == CurveColour,
               "the pixel (%d,%d) of P3 (%a,%a) was not written", x, y, given.P3.x, given.P3.y);
  }

  int32_t written = 0;
  for (int32_t block = 0; block < BlockCount; ++block) {
    if (BlockIsZero(block)) continue;
    for (int32_t i = block * BlockPixels; i < (block + 1) * BlockPixels; ++i) {
      if (Surface[i] == 0) continue;
      const int32_t x = i % SurfaceWidth, y = i / SurfaceWidth;
      FUZZ_CHECK(Surface[i] == CurveColour, "pixel (%d,%d) holds 0x%08X", x, y, Surface[i]);
      FUZZ_CHECK(x >= left && x <= right && y >= top && y <= bottom,
                 "pixel (%d,%d) outside the box (%d,%d)-(%d,%d) of (%a,%a) (%a,%a) (%a,%a) (%a,%a)",
                 x, y, left, top, right, bottom, given.P0.x, given.P0.y, given.P1.x, given.P1.y,
                 given.P2.x, given.P2.y, given.P3.x, given.P3.y);
      CheckAreaHolds(recorded, x, y);
      ++written;
    }
    std::memset(&Surface[block * BlockPixels], 0, BlockPixels * sizeof(uint32_t));
  }

  FUZZ_CHECK(written > 0, "all points inside, yet nothing was written");
  SurfaceMayBeDirty = false;
}

// Input: two bytes of modes, then x and y of P0 to P3 as 32 bits each, then the
// four z values as raw bits (they play no part in the curve).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearSurface();
  ByteReader input{data, size};
  const uint16_t modes = uint16_t(input.Take8() | input.Take8() << 8);
  ControlPoint* points[4] = {&ControlPoints.P0, &ControlPoints.P1, &ControlPoints.P2,
                             &ControlPoints.P3};
  for (int i = 0; i < 4; ++i) {
    points[i]->x = DecodeCoordinate((modes >> (4 * i)) & 3, input.Take32(), SurfaceWidth);
    points[i]->y = DecodeCoordinate((modes >> (4 * i + 2)) & 3, input.Take32(), SurfaceHeight);
  }
  for (int i = 0; i < 4; ++i) points[i]->z = Bits(input.Take32());
  const ControlPointSet given = ControlPoints;

  SurfaceWillBeWritten();
  TakeWrittenArea();  // what earlier inputs left recorded
  DrawCurve();
  const SurfaceArea recorded = TakeWrittenArea();
  CheckAreaInsideSurface(recorded);

  FUZZ_CHECK(std::memcmp(&given, &ControlPoints, sizeof given) == 0,
             "DrawCurve changed ControlPoints");
  bool inside = true;
  for (const ControlPoint* point : points) inside = inside && PointInside(*point);
  if (!inside) {
    FUZZ_CHECK(PixelsAreZero(Surface, SurfacePixelCount),
               "a point lies outside, yet pixels were written: (%a,%a) (%a,%a) (%a,%a) (%a,%a)",
               given.P0.x, given.P0.y, given.P1.x, given.P1.y, given.P2.x, given.P2.y, given.P3.x,
               given.P3.y);
    SurfaceMayBeDirty = false;  // just seen to be all zero
    return 0;
  }

  CheckCurveInside(given, recorded);
  return 0;
}
