// The control-point editor: which point each press and release sets at every
// count, and the whole surface a sequence of events leaves, against the same
// dots, lines and curves drawn directly in the order the editor must draw them.
#include "editor/editor.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "render/bezier.h"
#include "render/line.h"
#include "render/surface.h"
#include "tests/support/core_fixture.h"
#include "tests/support/packed_position.h"

namespace {

// Down and Up hand the editor one packed word for each event, so the tests below reach it only
// through its two event functions.
void Down(uint32_t x, uint32_t y) { OnButtonDown(Pack(x, y)); }
void Up(uint32_t x, uint32_t y) { OnButtonUp(Pack(x, y)); }
// Expected images are built from this, DrawLine and CurveOf, not from Down or Up, so composing one
// sends the editor no event.
void Dot(uint32_t x, uint32_t y) { PlotMarker(Pack(x, y)); }

ControlPoint Point(float x, float y) { return {x, y, 0.0f}; }

std::string Show(const ControlPointSet& s) {
  std::string text;
  for (const ControlPoint* p : {&s.P0, &s.P1, &s.P2, &s.P3}) {
    text +=
        "(" + std::to_string(p->x) + "," + std::to_string(p->y) + "," + std::to_string(p->z) + ") ";
  }
  return text;
}

::testing::AssertionResult PointsAre(const ControlPointSet& expected) {
  // The comparison is of bytes, so every z must be exactly 0.0f as well, and 0.0f and -0.0f would
  // count as different. Show then prints all twelve numbers.
  if (std::memcmp(&ControlPoints, &expected, sizeof expected) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "ControlPoints are " << Show(ControlPoints) << "\n  expected " << Show(expected);
}

// The surface that drawing produces when run straight on the core, from a
// black surface; curves are drawn with the given points. Leaves Surface black
// and ControlPoints as they were.
std::vector<uint32_t> Composed(const std::function<void()>& drawing) {
  // CurveOf overwrites ControlPoints, so they are saved here and put back after the drawing.
  // PressCount and the two positions are not saved: a drawing must not send the editor events.
  const ControlPointSet saved = ControlPoints;
  ClearSurface();
  drawing();
  // The copy has to be taken before the second clear, which gives the events under test a black
  // surface to start from.
  std::vector<uint32_t> image = SnapshotSurface();
  ClearSurface();
  ControlPoints = saved;
  return image;
}

// DrawCurve takes its points from ControlPoints, so they are set first and stay set. Within
// Composed that is undone at the end; elsewhere the caller's points would be lost.
void CurveOf(const ControlPointSet& points) {
  ControlPoints = points;
  DrawCurve();
}

using EditorTest = CoreTest;

TEST_F(EditorTest, EveryCountAndEvent) {
  // One event from a given count: the count it must leave, the one control point it must replace,
  // and whether a curve follows.
  struct Transition {
    int before;
    bool press;
    int after;
    int point;  // which of P0..P3 the event sets
    bool curve;
  };
  // A press adds one to an 8-bit count, then sets P0 if the result is 1 and P2 otherwise: 0 goes
  // to 1 and P0, while 255 wraps to 0 and P2. A release at count 1 sets P1, keeps the count and
  // draws no curve. At the other counts listed it sets P3, draws the curve and puts the count back
  // to 0.
  static const Transition Table[] = {
      {0, true, 1, 0, false},     {1, true, 2, 2, false},   {2, true, 3, 2, false},
      {254, true, 255, 2, false}, {255, true, 0, 2, false}, {1, false, 1, 1, false},
      {0, false, 0, 3, true},     {2, false, 0, 3, true},   {3, false, 0, 3, true},
      {255, false, 0, 3, true},
  };
  // Four different points, none of them at the event's (620,700), so setting the wrong member
  // shows up in PointsAre.
  const ControlPointSet Before = {Point(100, 100), Point(200, 300), Point(400, 300),
                                  Point(500, 100)};
  for (const Transition& row : Table) {
    SCOPED_TRACE(testing::Message()
                 << (row.press ? "press" : "release") << " at count " << row.before);
    ResetCoreState();
    // The state is written directly rather than reached by events, so a row at 254 needs no 254
    // presses and leaves no dots behind.
    PressCount = uint8_t(row.before);
    // This matches none of the points in Before, so a line wrongly drawn from P0 or P2 instead of
    // PressPosition would give another image.
    PressPosition = {300, 400};
    ReleasePosition = {10, 10};
    ControlPoints = Before;
    ControlPointSet after = Before;
    // In the order P0 to P3, so that row.point serves as the index.
    ControlPoint* set[] = {&after.P0, &after.P1, &after.P2, &after.P3};
    *set[row.point] = Point(620, 700);

    // Composed before the event is sent, because Composed clears the surface. The lambda sees the
    // already updated set, so the curve must be drawn with the new point and not the old one.
    const std::vector<uint32_t> expected = Composed([&] {
      Dot(620, 700);
      if (!row.press) DrawLine(300, 400, 620, 700);
      if (row.curve) CurveOf(after);
    });
    row.press ? Down(620, 700) : Up(620, 700);

    EXPECT_EQ(PressCount, row.after);
    EXPECT_TRUE(PointsAre(after));
    // Each kind of event records its own position only: after a press ReleasePosition is still
    // (10,10), after a release PressPosition is still (300,400).
    EXPECT_EQ(PressPosition.x, row.press ? 620 : 300);
    EXPECT_EQ(PressPosition.y, row.press ? 700 : 400);
    EXPECT_EQ(ReleasePosition.x, row.press ? 10 : 620);
    EXPECT_EQ(ReleasePosition.y, row.press ? 10 : 700);
    EXPECT_TRUE(SurfaceEquals(expected));
  }
}

TEST_F(EditorTest, CompleteCyclesDrawDotsThenLinesThenTheCurve) {
  struct Cycle {
    Position press1, release1, press2, release2;
    std::vector<Position> lineOverDot;    // a dot the line then covered
    std::vector<Position> curveOverLine;  // a line pixel the curve then covered
  };
  // In the third cycle no curve pixel is expected at (0,1023): with P1 at x 1279 the first sample,
  // at t = 0.000625, already lies near x = 2.4 and lands in column 2, so the line's end stays
  // visible.
  const Cycle Cycles[] = {
      {{10, 20}, {30, 40}, {50, 60}, {70, 80}, {}, {{10, 20}}},
      {{200, 300}, {260, 120}, {600, 100}, {700, 400}, {{260, 120}, {600, 100}}, {{200, 300}}},
      // Corners, and the lower fifth of the window.
      {{0, 1023}, {1279, 1023}, {1279, 819}, {256, 900}, {{0, 1023}}, {}},
  };
  for (const Cycle& c : Cycles) {
    SCOPED_TRACE(testing::Message()
                 << "cycle from (" << c.press1.first << "," << c.press1.second << ")");
    ResetCoreState();
    auto point = [](Position p) { return Point(float(p.first), float(p.second)); };
    // The events of a cycle fill the set in order: first press P0, first release P1, second press
    // P2, second release P3.
    const ControlPointSet points = {point(c.press1), point(c.release1), point(c.press2),
                                    point(c.release2)};
    const std::vector<uint32_t> expected = Composed([&] {
      Dot(c.press1.first, c.press1.second);
      Dot(c.release1.first, c.release1.second);
      DrawLine(c.press1.first, c.press1.second, c.release1.first, c.release1.second);
      Dot(c.press2.first, c.press2.second);
      Dot(c.release2.first, c.release2.second);
      DrawLine(c.press2.first, c.press2.second, c.release2.first, c.release2.second);
      CurveOf(points);
    });

    Down(c.press1.first, c.press1.second);
    EXPECT_EQ(PressCount, 1);
    // The first release leaves the count at 1. That makes the next press the second, taking the
    // count to 2, and lets the release after it be told from this one.
    Up(c.release1.first, c.release1.second);
    EXPECT_EQ(PressCount, 1);
    Down(c.press2.first, c.press2.second);
    EXPECT_EQ(PressCount, 2);
    Up(c.release2.first, c.release2.second);
    EXPECT_EQ(PressCount, 0);
    EXPECT_TRUE(PointsAre(points));
    EXPECT_TRUE(SurfaceEquals(expected));
    // The order shows where marks share a pixel: the last writer decides.
    for (const Position& p : c.lineOverDot) {
      EXPECT_EQ(Surface[p.second * SurfaceWidth + p.first], LineColour)
          << p.first << "," << p.second;
    }
    for (const Position& p : c.curveOverLine) {
      EXPECT_EQ(Surface[p.second * SurfaceWidth + p.first], CurveColour)
          << p.first << "," << p.second;
    }

    Down(900, 900);  // the next press begins a new cycle
    EXPECT_EQ(PressCount, 1);
    EXPECT_EQ(ControlPoints.P0.x, 900.0f);
    EXPECT_EQ(ControlPoints.P0.y, 900.0f);
  }
}

TEST_F(EditorTest, ReleaseAsTheVeryFirstEvent) {
  ControlPointSet points = StartControlPoints;
  points.P3 = Point(400, 300);
  const std::vector<uint32_t> expected = Composed([&] {
    Dot(400, 300);
    DrawLine(0, 0, 400, 300);  // from the start value of PressPosition
    CurveOf(points);
  });
  Up(400, 300);
  EXPECT_EQ(PressCount, 0);
  EXPECT_TRUE(PointsAre(points));
  EXPECT_TRUE(SurfaceEquals(expected));
}

TEST_F(EditorTest, ReleaseAfterACycleRedrawsWithTheNewEnd) {
  const ControlPointSet first = {Point(100, 500), Point(150, 300), Point(400, 320),
                                 Point(450, 520)};
  // The count is 0 again after the cycle, so one more release counts as a last release: it
  // replaces P3 alone and draws another curve. Nothing is erased, so the first line and curve stay
  // beneath the new ones.
  ControlPointSet second = first;
  second.P3 = Point(800, 700);
  const std::vector<uint32_t> expected = Composed([&] {
    Dot(100, 500);
    Dot(150, 300);
    DrawLine(100, 500, 150, 300);
    Dot(400, 320);
    Dot(450, 520);
    DrawLine(400, 320, 450, 520);
    CurveOf(first);
    Dot(800, 700);
    DrawLine(400, 320, 800, 700);  // from the second press of the cycle
    CurveOf(second);
  });
  Down(100, 500);
  Up(150, 300);
  Down(400, 320);
  Up(450, 520);
  Up(800, 700);
  EXPECT_EQ(PressCount, 0);
  EXPECT_TRUE(PointsAre(second));
  EXPECT_TRUE(SurfaceEquals(expected));
}

TEST_F(EditorTest, TwoPressesWithoutARelease) {
  ControlPointSet points = StartControlPoints;
  points.P0 = Point(100, 100);
  points.P2 = Point(200, 50);
  points.P3 = Point(300, 200);  // P1 keeps its start value
  const std::vector<uint32_t> expected = Composed([&] {
    Dot(100, 100);
    Dot(200, 50);
    Dot(300, 200);
    DrawLine(200, 50, 300, 200);
    CurveOf(points);
  });
  Down(100, 100);
  // With no release in between, this press still takes the count to 2 and sets P2. The release
  // that follows therefore sets P3 and ends the cycle, and its line starts at this press, not at
  // (100,100).
  Down(200, 50);
  EXPECT_EQ(PressCount, 2);
  Up(300, 200);
  EXPECT_EQ(PressCount, 0);
  EXPECT_TRUE(PointsAre(points));
  EXPECT_TRUE(SurfaceEquals(expected));
}

TEST_F(EditorTest, TwoReleasesAtCountOne) {
  ControlPointSet points = StartControlPoints;
  points.P0 = Point(100, 100);
  // Both releases happen at count 1, so the second overwrites P1. The dot and line of the first,
  // to (150,200), stay on the surface.
  points.P1 = Point(250, 220);
  const std::vector<uint32_t> expected = Composed([&] {
    Dot(100, 100);
    Dot(150, 200);
    DrawLine(100, 100, 150, 200);
    Dot(250, 220);
    DrawLine(100, 100, 250, 220);  // the same press position again; no curve
  });
  Down(100, 100);
  Up(150, 200);
  Up(250, 220);
  EXPECT_EQ(PressCount, 1);
  EXPECT_TRUE(PointsAre(points));
  EXPECT_TRUE(SurfaceEquals(expected));
}

TEST_F(EditorTest, CounterWrapsAfter255Presses) {
  std::vector<Position> dots;
  auto press = [&](int i) {
    // 37 shares no factor with the width of 1280, so the 257 presses fall in different columns and
    // no dot hides another. Press 255, for example, is at (475,757).
    const Position p = {(i * 37) % SurfaceWidth, (i * 11) % SurfaceHeight};
    Down(p.first, p.second);
    dots.push_back(p);
    return Point(float(p.first), float(p.second));
  };
  const ControlPoint first = press(1);
  // Each of these presses sets P2 again, so only the place of press 255 is left in it. P1 and P3
  // keep their start values, as there is no release.
  for (int i = 2; i <= 254; ++i) press(i);
  ControlPoint last = press(255);
  EXPECT_EQ(PressCount, 255);
  ControlPointSet points = StartControlPoints;
  points.P0 = first;
  points.P2 = last;
  EXPECT_TRUE(PointsAre(points));

  points.P2 = press(256);  // 0 is not 1: the second handle
  EXPECT_EQ(PressCount, 0);
  EXPECT_TRUE(PointsAre(points));
  points.P0 = press(257);  // a cycle's first press again
  EXPECT_EQ(PressCount, 1);
  EXPECT_TRUE(PointsAre(points));
  // Dots are all the surface may hold: lines and curves come with releases only.
  EXPECT_TRUE(SurfaceHolds(PixelsOf(dots, MarkerColour)));
}

TEST_F(EditorTest, ClickWithoutMovementLeavesOneGreenPixel) {
  Down(77, 88);
  Up(77, 88);
  // Both dots and the line share one pixel. A line with equal ends still draws that pixel, and it
  // comes after the dots, so its colour remains.
  EXPECT_TRUE(SurfaceHolds(PixelsOf({{77, 88}}, LineColour)));
  EXPECT_EQ(PressCount, 1);
  ControlPointSet points = StartControlPoints;
  points.P0 = points.P1 = Point(77, 88);
  EXPECT_TRUE(PointsAre(points));
}

TEST_F(EditorTest, PositionsOutsideTheSurfaceDrawOnlyTheirInsideParts) {
  // Such positions never come from the window; were one to arrive, its dot,
  // its line and any curve through it are left out, and nothing else changes.
  struct Event {
    bool press;
    uint32_t x, y;
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::function<void()> drawing;  // what must be on the surface afterwards
  };
  const Case Cases[] = {
      {"first press outside",
       {{true, 2000, 30}, {false, 40, 50}, {true, 60, 70}, {false, 80, 90}},
       [] {
         // P0 lies outside at x 2000, which drops the first dot, the first line and the curve. The
         // second press and release are inside, so their dots and line are complete.
         Dot(40, 50);
         Dot(60, 70);
         Dot(80, 90);
         DrawLine(60, 70, 80, 90);
       }},
      {"release just right of the surface",
       {{true, 10, 10}, {false, 1280, 10}, {true, 60, 70}, {false, 80, 90}},
       [] {
         Dot(10, 10);
         Dot(60, 70);
         Dot(80, 90);
         DrawLine(60, 70, 80, 90);
       }},
      {"second press just below the surface",
       {{true, 10, 10}, {false, 30, 10}, {true, 100, 1024}, {false, 80, 90}},
       [] {
         // Row 1024 is one past the last, 1023. The second press loses its dot and takes the
         // second line and the curve with it, but the release at (80,90) keeps its dot.
         Dot(10, 10);
         Dot(30, 10);
         DrawLine(10, 10, 30, 10);
         Dot(80, 90);
       }},
      {"last release outside",
       {{true, 10, 10}, {false, 30, 10}, {true, 60, 70}, {false, 0, 1024}},
       [] {
         Dot(10, 10);
         Dot(30, 10);
         DrawLine(10, 10, 30, 10);
         Dot(60, 70);
       }},
      {"0xFFFF, which reads as -1 when signed",
       {{true, 0xFFFF, 0xFFFF}, {false, 0xFFFF, 0xFFFF}, {true, 0xFFFF, 5}, {false, 5, 0xFFFF}},
       [] {}},
      {"40000, which reads as -25536 when signed",
       {{true, 40000, 5}, {false, 5, 40000}, {true, 5, 5}, {false, 6, 6}},
       [] {
         Dot(5, 5);
         Dot(6, 6);
         DrawLine(5, 5, 6, 6);
       }},
      {"first release at the very first event outside", {{false, 1280, 1024}}, [] {}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    ResetCoreState();
    const std::vector<uint32_t> expected = Composed(c.drawing);
    for (const Event& e : c.events) e.press ? Down(e.x, e.y) : Up(e.x, e.y);
    // Events outside the surface move the count like any others, so each case, a full cycle or a
    // lone release at count 0, ends at 0.
    EXPECT_EQ(PressCount, 0);
    EXPECT_TRUE(SurfaceEquals(expected));
  }

  // Cycles after them draw as usual: one through an outside handle, then one
  // between the corners.
  ResetCoreState();
  const ControlPointSet corners = {Point(1279, 1023), Point(0, 0), Point(1279, 0), Point(0, 1023)};
  const std::vector<uint32_t> afterOutside = Composed([] {
    Dot(1279, 1023);
    Dot(5, 5);
    Dot(6, 6);
    DrawLine(5, 5, 6, 6);
  });
  // The surface is not cleared between the two cycles, while Composed starts from black, so this
  // image repeats the marks of the first cycle before those of the second. Both images must be
  // ready before the first event, since composing wipes the surface.
  const std::vector<uint32_t> afterCorners = Composed([&] {
    Dot(1279, 1023);
    Dot(5, 5);
    Dot(6, 6);
    DrawLine(5, 5, 6, 6);
    Dot(1279, 1023);
    Dot(0, 0);
    DrawLine(1279, 1023, 0, 0);
    Dot(1279, 0);
    Dot(0, 1023);
    DrawLine(1279, 0, 0, 1023);
    CurveOf(corners);
  });
  Down(1279, 1023);
  Up(4464, 3);
  Down(5, 5);
  Up(6, 6);
  // The outside handle is stored as it came, 4464 and not a value clamped to 1279; it is only the
  // drawing that leaves it out.
  EXPECT_TRUE(PointsAre({Point(1279, 1023), Point(4464, 3), Point(5, 5), Point(6, 6)}));
  EXPECT_TRUE(SurfaceEquals(afterOutside));
  Down(1279, 1023);
  Up(0, 0);
  Down(1279, 0);
  Up(0, 1023);
  EXPECT_TRUE(PointsAre(corners));
  EXPECT_TRUE(SurfaceEquals(afterCorners));
}

}  // namespace
