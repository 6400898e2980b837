// The record of what was written: every writer widens it to take in each pixel
// it writes (the presentation sends nothing else), it stays inside the surface,
// and taking it starts an empty one.
#include <cstdint>
#include <vector>

#include "render/bezier.h"
#include "render/line.h"
#include "render/surface.h"
#include "tests/support/core_fixture.h"
#include "tests/support/packed_position.h"

namespace {

bool IsEmpty(const SurfaceArea& area) { return area.Left >= area.Right || area.Top >= area.Bottom; }

// The smallest rectangle of everything written since the fixture cleared the surface.
SurfaceArea BoxOfWrittenPixels() {
  SurfaceArea box = NoSurfaceArea;
  for (const Pixel& p : WrittenPixels()) box = JoinAreas(box, {p.x, p.y, p.x + 1, p.y + 1});
  return box;
}

::testing::AssertionResult SameArea(const SurfaceArea& got, const SurfaceArea& want) {
  if (IsEmpty(got) && IsEmpty(want)) return ::testing::AssertionSuccess();
  if (got.Left == want.Left && got.Top == want.Top && got.Right == want.Right &&
      got.Bottom == want.Bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "recorded (" << got.Left << "," << got.Top << ")-(" << got.Right << "," << got.Bottom
         << "), expected (" << want.Left << "," << want.Top << ")-(" << want.Right << ","
         << want.Bottom << ")";
}

using WrittenAreaTest = CoreTest;

TEST_F(WrittenAreaTest, StartsEmptyAndTakingItEmptiesIt) {
  EXPECT_TRUE(IsEmpty(TakeWrittenArea()));
  PlotMarker(Pack(3, 4));
  EXPECT_TRUE(SameArea(TakeWrittenArea(), {3, 4, 4, 5}));
  EXPECT_TRUE(IsEmpty(TakeWrittenArea()));
}

TEST_F(WrittenAreaTest, GrowsOverCallsUntilTaken) {
  PlotMarker(Pack(1000, 20));
  FillSpan(5, 9, 700);
  PlotMarker(Pack(400, 1023));
  EXPECT_TRUE(SameArea(TakeWrittenArea(), {5, 20, 1001, 1024}));
}

// A marker, a span and a line record exactly the box of what they write; one
// that writes nothing records nothing.
TEST_F(WrittenAreaTest, MarkersSpansAndLinesRecordTheirPixelsExactly) {
  struct Case {
    const char* what;
    void (*draw)();
  };
  static const Case Cases[] = {
      {"marker at the last pixel", [] { PlotMarker(Pack(1279, 1023)); }},
      {"marker outside", [] { PlotMarker(Pack(1280, 5)); }},
      {"span right to left", [] { FillSpan(10, 3, 7); }},
      {"span of one column", [] { FillSpan(5, 5, 0); }},
      {"span across the surface", [] { FillSpan(0, 1279, 1023); }},
      {"span outside", [] { FillSpan(-1, 5, 5); }},
      {"steep line", [] { DrawLine(200, 300, 260, 120); }},
      {"flat line", [] { DrawLine(0, 512, 1279, 513); }},
      {"corner to corner", [] { DrawLine(1279, 0, 0, 1023); }},
      {"line of one pixel", [] { DrawLine(640, 512, 640, 512); }},
      {"line outside", [] { DrawLine(0, 0, 1280, 10); }},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    ResetCoreState();
    c.draw();
    EXPECT_TRUE(SameArea(TakeWrittenArea(), BoxOfWrittenPixels()));
  }
}

// The curve records the box of its control points once; every sample must land in it.
TEST_F(WrittenAreaTest, CurvesWriteOnlyInsideWhatTheyRecord) {
  static const ControlPointSet Cases[] = {
      {{50, 50, 0}, {25, 150, 0}, {150, 150, 0}, {125, 50, 0}},
      {{0, 0, 0}, {1279, 0, 0}, {0, 1023, 0}, {1279, 1023, 0}},
      {{1279, 1023, 0}, {1279, 1023, 0}, {1279, 1023, 0}, {1279, 1023, 0}},
      {{0.5f, 0.5f, 0}, {2.5f, 0.5f, 0}, {0.5f, 2.5f, 0}, {2.5f, 2.5f, 0}},
      {{1278.5f, 1022.5f, 0}, {1278.6f, 1022.6f, 0}, {1278.5f, 1022.5f, 0}, {1278.7f, 1022.7f, 0}},
      {{640, 0, 0}, {0, 512, 0}, {1279, 512, 0}, {640, 1023, 0}},
  };
  for (const ControlPointSet& points : Cases) {
    SCOPED_TRACE(testing::Message() << "P0 (" << points.P0.x << "," << points.P0.y << ")");
    ResetCoreState();
    ControlPoints = points;
    DrawCurve();
    const SurfaceArea recorded = TakeWrittenArea();
    const SurfaceArea written = BoxOfWrittenPixels();
    ASSERT_FALSE(IsEmpty(written));
    EXPECT_GE(recorded.Left, 0);
    EXPECT_GE(recorded.Top, 0);
    EXPECT_LE(recorded.Right, SurfaceWidth);
    EXPECT_LE(recorded.Bottom, SurfaceHeight);
    EXPECT_TRUE(SameArea(JoinAreas(recorded, written), recorded))
        << "pixels written outside the record";
  }
}

}  // namespace
