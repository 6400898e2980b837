// The shared fixture and pixel helpers of the drawing core's tests.
#include "tests/support/core_fixture.h"

#include <cstring>
#include <sstream>

#include "editor/editor.h"
#include "render/bezier.h"

// Reads Surface back for comparison with what a test expects, and resets the drawing core.
// SurfaceHolds works on sets of non-zero pixels, while SurfaceEquals checks each pixel, zeros
// included, against an earlier copy. Both take pixel (x, y) to lie at y * SurfaceWidth + x.
// CoreTest and ShellTest share ResetCoreState for their set-up.
PixelSet WrittenPixels() {
  PixelSet written;
  for (int y = 0; y < SurfaceHeight; ++y) {
    for (int x = 0; x < SurfaceWidth; ++x) {
      const uint32_t value = Surface[y * SurfaceWidth + x];
      if (value != 0) written.insert({x, y, value});
    }
  }
  return written;
}

// Repeated positions collapse into one entry, so a pixel hit twice counts once.
PixelSet PixelsOf(const std::vector<Position>& positions, uint32_t colour) {
  PixelSet pixels;
  for (const Position& p : positions) pixels.insert({p.first, p.second, colour});
  return pixels;
}

static void Describe(std::ostringstream& out, const char* what, const PixelSet& pixels) {
  constexpr int Shown = 12;
  out << "\n  " << what << " (" << pixels.size() << "):";
  int shown = 0;
  for (const Pixel& p : pixels) {
    // The dots appear only at a thirteenth pixel; a set of exactly twelve is listed whole.
    if (shown++ == Shown) {
      out << " ...";
      break;
    }
    out << " (" << p.x << "," << p.y << ")=0x" << std::hex << p.colour << std::dec;
  }
}

::testing::AssertionResult SurfaceHolds(const PixelSet& expected) {
  const PixelSet written = WrittenPixels();
  if (written == expected) return ::testing::AssertionSuccess();
  PixelSet missing, unexpected;
  // Colour is part of a pixel's identity, so one drawn in the wrong colour shows up in both lists.
  for (const Pixel& p : expected) {
    if (!written.count(p)) missing.insert(p);
  }
  for (const Pixel& p : written) {
    if (!expected.count(p)) unexpected.insert(p);
  }
  std::ostringstream out;
  out << "the surface holds " << written.size() << " written pixels, expected " << expected.size();
  Describe(out, "expected but not there", missing);
  Describe(out, "there but not expected", unexpected);
  return ::testing::AssertionFailure() << out.str();
}

std::vector<uint32_t> SnapshotSurface() {
  return std::vector<uint32_t>(Surface, Surface + SurfacePixelCount);
}

::testing::AssertionResult SurfaceEquals(const std::vector<uint32_t>& expected) {
  std::ostringstream out;
  int differences = 0;
  for (int i = 0; i < SurfacePixelCount; ++i) {
    // Needs expected to hold at least SurfacePixelCount values, as a snapshot does. With rows of
    // 1280, index 2565 is reported as (5,2).
    if (Surface[i] == expected[i]) continue;
    if (differences < 12) {
      out << "\n  (" << i % SurfaceWidth << "," << i / SurfaceWidth << ") is 0x" << std::hex
          << Surface[i] << ", expected 0x" << expected[i] << std::dec;
    }
    // Counts on past the twelve listed, so the total is complete.
    ++differences;
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " pixels differ:" << out.str();
}

void ClearSurface() { std::memset(Surface, 0, sizeof Surface); }

void CoreTest::SetUp() { ResetCoreState(); }

void ResetCoreState() {
  ClearSurface();
  // Called for its effect on the record of written pixels; the result is dropped.
  TakeWrittenArea();
  PressCount = 0;
  PressPosition = {0, 0};
  ReleasePosition = {0, 0};
  ControlPoints = StartControlPoints;
}
