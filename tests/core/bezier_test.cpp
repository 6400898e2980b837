// The curve sampler: the pixels of each sample, in order, against a plain scalar
// computation with the same single-precision arithmetic, and the reference cases.
#include "render/bezier.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "render/surface.h"
#include "tests/core/recorded_curve.h"
#include "tests/support/core_fixture.h"
#include "tests/support/one_lane_curve.h"

namespace {

// The reference's arithmetic: each operation goes through a volatile, so it is
// rounded to single on its own whatever the optimiser would like to do.
struct RoundedArithmetic {
  static float Add(float a, float b) {
    volatile float r = a + b;
    return r;
  }
  static float Sub(float a, float b) {
    volatile float r = a - b;
    return r;
  }
  static float Mul(float a, float b) {
    volatile float r = a * b;
    return r;
  }
};

uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

struct ReferenceSample {
  float t, x, y;
  Position pixel;  // rounded to nearest, ties to even
};

// The 1600 samples of the one-lane curve, in order.
std::vector<ReferenceSample> ReferenceCurve(const ControlPointSet& p) {
  std::vector<ReferenceSample> samples;
  SampleCurveOneLane<RoundedArithmetic>(p, [&](float t, float x, float y) {
    samples.push_back({t, x, y, {int(std::lrint(x)), int(std::lrint(y))}});
  });
  return samples;
}

PixelSet CurvePixels(const std::vector<ReferenceSample>& samples) {
  PixelSet pixels;
  for (const ReferenceSample& s : samples)
    pixels.insert({s.pixel.first, s.pixel.second, CurveColour});
  return pixels;
}

ControlPointSet Points(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                       float y3) {
  return {{x0, y0, 0.0f}, {x1, y1, 0.0f}, {x2, y2, 0.0f}, {x3, y3, 0.0f}};
}

// ControlPoints before any test has run: constant-initialised, so already set
// when this is read during static initialisation.
const ControlPointSet PointsAtLoad = ControlPoints;

// One of the 256 ways to place the four control points on the surface's corners:
// two bits of choice per point, P0 in the lowest.
ControlPointSet CornerChoice(int choice) {
  static const float Corners[4][2] = {{0, 0}, {1279, 0}, {0, 1023}, {1279, 1023}};
  const float(&a)[2] = Corners[choice & 3];
  const float(&b)[2] = Corners[choice >> 2 & 3];
  const float(&c)[2] = Corners[choice >> 4 & 3];
  const float(&d)[2] = Corners[choice >> 6 & 3];
  return Points(a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1]);
}

// Curves with a sample so close to a half that another grouping of the same
// arithmetic moves its pixel: the sums taken left to right, or right to left,
// 3 * t (or 3 * tt) formed first in a middle weight, the 3 applied last, and a
// fused multiply-add for c0 * B0 + c1 * B1. Each is caught by one or more of these.
const ControlPointSet GroupingShows[] = {
    Points(1219, 571, 622, 42, 841, 761, 948, 686),
    Points(414, 849, 865, 909, 199, 279, 827, 770),
    Points(424, 478, 996, 939, 328, 886, 187, 577),
    Points(617, 51, 854, 838, 93, 331, 846, 200),
    Points(534, 252, 279, 335, 1009, 887, 673, 263),
    Points(827, 406, 1179, 855, 1171, 1010, 1208, 953),
};

// The recording copy's writes, in order, against the reference's pixels.
::testing::AssertionResult WritesFollowTheSamples(const ControlPointSet& points) {
  RecordingControlPoints = points;
  RecordingSurface.writes.clear();
  RecordingDrawCurve();
  const std::vector<ReferenceSample> samples = ReferenceCurve(points);
  const std::vector<RecordedWrite>& writes = RecordingSurface.writes;
  if (writes.size() != samples.size()) {
    return ::testing::AssertionFailure() << writes.size() << " writes, expected " << samples.size();
  }
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const Position& p = samples[k].pixel;
    const int32_t index = p.second * SurfaceWidth + p.first;
    if (writes[k].index != index || writes[k].value != CurveColour) {
      return ::testing::AssertionFailure()
             << "sample " << k + 1 << " (t bits 0x" << std::hex << Bits(samples[k].t) << std::dec
             << ", x " << samples[k].x << ", y " << samples[k].y << ") should write (" << p.first
             << "," << p.second << ") = 0x" << std::hex << CurveColour << ", the sampler wrote ("
             << std::dec << writes[k].index % SurfaceWidth << "," << writes[k].index / SurfaceWidth
             << ") = 0x" << std::hex << writes[k].value;
    }
  }
  return ::testing::AssertionSuccess();
}

using CurveTest = CoreTest;

TEST(CurveReference, ParameterDriftsAsThePassesAddUp) {
  // Pins the test's own reference to the sampler's parameter sequence.
  const std::vector<ReferenceSample> s = ReferenceCurve(StartControlPoints);
  ASSERT_EQ(s.size(), 1600u);
  EXPECT_EQ(Bits(s[0].t), 0x3A23D70Au);
  EXPECT_EQ(Bits(s[1].t), 0x3AA3D70Au);
  EXPECT_EQ(Bits(s[2].t), 0x3AF5C28Fu);
  EXPECT_EQ(Bits(s[3].t), 0x3B23D70Au);
  EXPECT_EQ(Bits(s[4].t), 0x3B4CCCCCu);
  EXPECT_EQ(Bits(s[799].t), 0x3EFFFFF3u);
  EXPECT_EQ(Bits(s[1599].t), 0x3F7FFFF2u);
  for (std::size_t k = 1; k < s.size(); ++k) ASSERT_GT(s[k].t, s[k - 1].t) << "sample " << k + 1;
}

TEST(CurveSequence, EverySampleWritesItsPixelInOrder) {
  // The corners and a few ordinary curves; every choice of four corners
  // (256 of them) reaches the extremes of the surface both ways.
  static const ControlPointSet Sets[] = {
      StartControlPoints,
      Points(0, 10, 426, 10, 853, 10, 1279, 10),
      Points(0, 0, 5, 0, 0, 1000, 5, 1000),
      Points(0, 0, 0, 0, 1279, 0, 1279, 0),
      Points(200, 300, 260, 120, 600, 100, 700, 400),
      Points(10, 20, 30, 40, 50, 60, 70, 80),
      Points(1279, 1023, 0, 0, 1279, 0, 0, 1023),
      Points(640, 512, 640, 512, 640, 512, 640, 512),
  };
  std::vector<ControlPointSet> sets(std::begin(Sets), std::end(Sets));
  sets.insert(sets.end(), std::begin(GroupingShows), std::end(GroupingShows));
  for (const ControlPointSet& set : sets) {
    SCOPED_TRACE(testing::Message() << "P0 (" << set.P0.x << "," << set.P0.y << ") P3 (" << set.P3.x
                                    << "," << set.P3.y << ")");
    EXPECT_TRUE(WritesFollowTheSamples(set));
  }
  for (int choice = 0; choice < 256; ++choice) {
    SCOPED_TRACE(testing::Message() << "corner choice " << choice);
    ASSERT_TRUE(WritesFollowTheSamples(CornerChoice(choice)));
  }
}

TEST_F(CurveTest, CornerCurvesStayInsideAndMatchTheReference) {
  for (int choice = 0; choice < 256; ++choice) {
    SCOPED_TRACE(testing::Message() << "corner choice " << choice);
    ClearSurface();
    ControlPoints = CornerChoice(choice);
    DrawCurve();
    ASSERT_TRUE(SurfaceHolds(CurvePixels(ReferenceCurve(ControlPoints))));
  }
}

TEST_F(CurveTest, EachProductAndSumRoundsInItsOwnGrouping) {
  for (const ControlPointSet& set : GroupingShows) {
    SCOPED_TRACE(testing::Message() << "P0 (" << set.P0.x << "," << set.P0.y << ")");
    ClearSurface();
    ControlPoints = set;
    DrawCurve();
    EXPECT_TRUE(SurfaceHolds(CurvePixels(ReferenceCurve(set))));
  }
}

TEST_F(CurveTest, InitialControlPoints) {
  EXPECT_EQ(std::memcmp(&PointsAtLoad, &StartControlPoints, sizeof PointsAtLoad), 0);
  const std::vector<ReferenceSample> s = ReferenceCurve(StartControlPoints);
  EXPECT_EQ(s.front().pixel, Position(50, 50));
  EXPECT_EQ(s.back().pixel, Position(125, 50));
  for (std::size_t k = 1; k < s.size(); ++k) {
    ASSERT_LE(std::abs(s[k].pixel.first - s[k - 1].pixel.first), 1) << "sample " << k + 1;
    ASSERT_LE(std::abs(s[k].pixel.second - s[k - 1].pixel.second), 1) << "sample " << k + 1;
  }

  DrawCurve();  // the fixture put the start values into ControlPoints
  const PixelSet written = WrittenPixels();
  EXPECT_EQ(written, CurvePixels(s));
  EXPECT_EQ(written.size(), 234u);
  for (const Pixel& p : written) {
    EXPECT_TRUE(p.x >= 47 && p.x <= 128 && p.y >= 50 && p.y <= 125) << p.x << "," << p.y;
  }
  EXPECT_EQ(written.count({50, 50, CurveColour}), 1u);
  EXPECT_EQ(written.count({125, 50, CurveColour}), 1u);
}

TEST_F(CurveTest, FourEqualPointsGiveOnePixel) {
  static const Position Places[] = {{0, 0}, {1279, 0}, {0, 1023}, {1279, 1023}, {640, 511}};
  for (const Position& p : Places) {
    SCOPED_TRACE(testing::Message() << "all four at (" << p.first << "," << p.second << ")");
    ClearSurface();
    const float x = float(p.first), y = float(p.second);
    ControlPoints = Points(x, y, x, y, x, y, x, y);
    DrawCurve();
    EXPECT_TRUE(SurfaceHolds(PixelsOf({p}, CurveColour)));
  }
}

TEST_F(CurveTest, TZeroIsNeverSampled) {
  ControlPoints = Points(0, 10, 426, 10, 853, 10, 1279, 10);
  DrawCurve();
  std::vector<Position> row;
  for (int x = 1; x <= 1279; ++x) row.push_back({x, 10});
  EXPECT_TRUE(SurfaceHolds(PixelsOf(row, CurveColour)));  // (0,10) among the missing
}

TEST_F(CurveTest, TiesGoToTheEvenColumn) {
  ControlPoints = Points(0, 0, 5, 0, 0, 1000, 5, 1000);
  const std::vector<ReferenceSample> s = ReferenceCurve(ControlPoints);
  for (int k : {796, 799, 803}) EXPECT_EQ(s[k - 1].x, 2.5f) << "sample " << k;

  DrawCurve();
  const PixelSet written = WrittenPixels();
  EXPECT_EQ(written, CurvePixels(s));
  EXPECT_EQ(written.size(), 1003u);
  for (int row : {496, 499, 503}) {
    EXPECT_EQ(written.count({2, row, CurveColour}), 1u) << "row " << row;
    EXPECT_EQ(written.count({3, row, CurveColour}), 0u) << "row " << row;
  }
  EXPECT_EQ(written.count({0, 0, CurveColour}), 1u);
  EXPECT_EQ(written.count({5, 1000, CurveColour}), 1u);
}

TEST_F(CurveTest, SamplesAreSeparateDots) {
  ControlPoints = Points(0, 0, 0, 0, 1279, 0, 1279, 0);
  DrawCurve();
  const PixelSet written = WrittenPixels();
  EXPECT_EQ(written, CurvePixels(ReferenceCurve(ControlPoints)));
  EXPECT_EQ(written.size(), 1193u);
  bool column[SurfaceWidth] = {};
  for (const Pixel& p : written) {
    ASSERT_EQ(p.y, 0);
    column[p.x] = true;
  }
  EXPECT_TRUE(column[0] && column[1279]);
  for (int x = 1; x < SurfaceWidth; ++x) {
    EXPECT_FALSE(!column[x] && !column[x - 1]) << "columns " << x - 1 << " and " << x;
  }
}

TEST_F(CurveTest, ReplacesWhatItMeetsAndRedrawsTheSame) {
  ControlPoints = Points(10, 20, 30, 40, 50, 60, 70, 80);
  const PixelSet curve = CurvePixels(ReferenceCurve(ControlPoints));
  // A green background under the whole neighbourhood of the curve.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) Surface[y * SurfaceWidth + x] = LineColour;
  }
  DrawCurve();
  PixelSet expected = curve;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (!curve.count({x, y, CurveColour})) expected.insert({x, y, LineColour});
    }
  }
  EXPECT_TRUE(SurfaceHolds(expected));
  DrawCurve();
  EXPECT_TRUE(SurfaceHolds(expected));
}

TEST_F(CurveTest, ControlPointOutsideTheSurfaceDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // x and y values outside 0..1279 and 0..1023; -25536 is what a 16-bit word of
  // 40000 reads as when taken as signed.
  static const float BadX[] = {-1.0f, 1280.0f, 65535.0f, -25536.0f, 1e30f, -1e30f};
  static const float BadY[] = {-1.0f, 1024.0f, 65535.0f, -25536.0f, 1e30f, -1e30f};
  static ControlPoint ControlPointSet::*const Members[] = {
      &ControlPointSet::P0, &ControlPointSet::P1, &ControlPointSet::P2, &ControlPointSet::P3};
  for (int point = 0; point < 4; ++point) {
    for (int axis = 0; axis < 2; ++axis) {
      const float* bad = axis == 0 ? BadX : BadY;
      std::vector<float> values(bad, bad + 6);
      values.push_back(nan);
      values.push_back(inf);
      values.push_back(-inf);
      for (float value : values) {
        SCOPED_TRACE(testing::Message()
                     << "P" << point << (axis == 0 ? ".x = " : ".y = ") << value);
        ControlPoints = Points(100, 100, 200, 300, 400, 300, 500, 100);
        ControlPoint& p = ControlPoints.*Members[point];
        (axis == 0 ? p.x : p.y) = value;
        DrawCurve();
        EXPECT_TRUE(SurfaceHolds({}));
      }
    }
  }
}

}  // namespace
