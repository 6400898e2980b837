// The control lines: one run per row in 16.16 fixed point, the travel spread over
// all rows of the line and the start biased by one unit under a half. Each case
// is an exact pixel set, checked in both end-point orders.
#include "render/line.h"

#include <climits>
#include <cstdint>
#include <map>

#include "render/surface.h"
#include "tests/support/core_fixture.h"

namespace {

// Draws lines and spans onto the shared surface and compares all of its pixels with an expected
// set, so a stray pixel fails as surely as a missing one. Short lines are checked against listed
// pixels, the two surface diagonals by counting rows and columns. The span cases pin the rule the
// lines build on: the higher column is left out unless both are equal. The last tests check what
// surrounds a line and what happens beyond the edges. ClearSurface must separate draws that are
// compared on their own.
struct LineCase {
  const char* what;
  int x1, y1, x2, y2;
  std::vector<Position> pixels;
};

// Both ends are included, so the span 10 to 20 is expected as RowRun(10, 19, row).
std::vector<Position> RowRun(int from, int to, int row) {
  std::vector<Position> run;
  for (int x = from; x <= to; ++x) run.push_back({x, row});
  return run;
}

using LineTest = CoreTest;

// Worked example, (0,0) to (3,3): 3 columns over 4 rows is a step of 0xC000, starting at 0x7FFF.
// The whole columns at the row boundaries are 0, 1, 1, 2, 3, so the rows span 0-1, 1-1, 1-2 and
// 2-3. Dropping the higher column of unequal pairs leaves 0, 1, 1, 2.
TEST_F(LineTest, DrawsExactlyTheseRunsEitherWayRound) {
  // Laid out by hand, one row a line.
  // clang-format off
  const LineCase Cases[] = {
      {"horizontal, right end not drawn", 10, 5, 20, 5, RowRun(10, 19, 5)},
      {"single point", 5, 5, 5, 5, {{5, 5}}},
      {"vertical, both ends", 7, 3, 7, 6, {{7, 3}, {7, 4}, {7, 5}, {7, 6}}},
      // The divisor is the row count: a row difference would give the full diagonal.
      {"diagonal down-right", 0, 0, 3, 3, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
      {"diagonal down-left", 3, 0, 0, 3, {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
      {"shallow down-right", 0, 0, 3, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"shallow down-left", 3, 0, 0, 1, {{1, 0}, {2, 0}, {0, 1}}},
      // A bias of 0x8000 would give (0,0) (1,1).
      {"two-row diagonal down-right", 0, 0, 1, 1, {{0, 0}, {0, 1}}},
      {"two-row diagonal down-left", 1, 0, 0, 1, {{0, 0}, {0, 1}}},
      {"steep, both ends", 0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      // Rounding the slope toward minus infinity would give (0,2) for (1,2).
      {"slope truncated toward zero", 1, 0, 0, 5,
       {{1, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}, {0, 5}}},
      {"ten pixels over two rows", 0, 0, 10, 1,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
      {"bottom row, full width", 0, 1023, 1279, 1023, RowRun(0, 1278, 1023)},
      {"right column, full height", 1279, 0, 1279, 1023, [] {
         std::vector<Position> column;
         for (int y = 0; y < 1024; ++y) column.push_back({1279, y});
         return column;
       }()},
  };
  // clang-format on
  for (const LineCase& c : Cases) {
    SCOPED_TRACE(c.what);
    const PixelSet expected = PixelsOf(c.pixels, LineColour);
    ClearSurface();
    DrawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(SurfaceHolds(expected)) << "from (" << c.x1 << "," << c.y1 << ")";
    // Without this second clear, pixels left by the first draw would hide any that the reversed
    // draw misses.
    ClearSurface();
    DrawLine(c.x2, c.y2, c.x1, c.y1);
    EXPECT_TRUE(SurfaceHolds(expected)) << "from (" << c.x2 << "," << c.y2 << ")";
  }
}

// Pixels of each row, and each column's number of pixels.
void CheckCornerToCorner(const PixelSet& written, int firstRowColumn) {
  std::map<int, std::vector<int>> rows;
  std::map<int, int> columns;
  for (const Pixel& p : written) {
    rows[p.y].push_back(p.x);
    ++columns[p.x];
  }
  EXPECT_EQ(written.size(), 1279u);
  EXPECT_EQ(rows.size(), 1024u);  // every row has a pixel
  // 1279 pixels over 1024 rows leave 255 rows with two.
  for (const auto& row : rows) {
    EXPECT_TRUE(row.second.size() == 1 || row.second.size() == 2) << "row " << row.first;
  }
  // No degenerate row: each column 0..1278 exactly once.
  EXPECT_EQ(columns.size(), 1279u);
  // A row whose run starts and ends in the same column would repeat a neighbour's column and show
  // here as a count of 2.
  for (const auto& column : columns) {
    EXPECT_TRUE(column.first >= 0 && column.first <= 1278 && column.second == 1)
        << "column " << column.first << " has " << column.second;
  }
  // operator[] adds an empty row when row 0 is missing, so the row count has to be checked before
  // this.
  EXPECT_EQ(rows[0], std::vector<int>{firstRowColumn});
}

TEST_F(LineTest, CornerToCorner) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn from (1279,1023)" : "drawn from (0,0)");
    ClearSurface();
    reversed ? DrawLine(1279, 1023, 0, 0) : DrawLine(0, 0, 1279, 1023);
    const PixelSet written = WrittenPixels();
    CheckCornerToCorner(written, 0);
    // The step is 1279/1024 columns a row: row 2 runs from 2.998 to 4.247, so columns 2 and 3 are
    // drawn and 4 is left out.
    EXPECT_EQ(written.count({2, 2, LineColour}) + written.count({3, 2, LineColour}), 2u);
    EXPECT_EQ(written.count({1279, 1023, LineColour}), 0u);
    // CheckCornerToCorner looks at positions only, so the colour is checked here.
    for (const Pixel& p : written) EXPECT_EQ(p.colour, LineColour);
  }
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn from (0,1023)" : "drawn from (1279,0)");
    ClearSurface();
    reversed ? DrawLine(0, 1023, 1279, 0) : DrawLine(1279, 0, 0, 1023);
    const PixelSet written = WrittenPixels();
    // Going left, row 0 runs from column 1279 to 1278 and drops the higher one, hence 1278.
    CheckCornerToCorner(written, 1278);
    EXPECT_EQ(written.count({0, 1023, LineColour}), 1u);
  }
}

TEST_F(LineTest, FillSpanCoversLowToHighMinusOne) {
  struct SpanCase {
    int xa, xb, row;
    std::vector<Position> pixels;
  };
  const SpanCase Cases[] = {
      {3, 8, 2, RowRun(3, 7, 2)},
      {8, 3, 2, RowRun(3, 7, 2)},
      {4, 4, 9, {{4, 9}}},
      {0, 1279, 1023, RowRun(0, 1278, 1023)},
      {1279, 0, 1023, RowRun(0, 1278, 1023)},
      {1279, 1279, 1023, {{1279, 1023}}},
  };
  for (const SpanCase& c : Cases) {
    SCOPED_TRACE(testing::Message() << "FillSpan(" << c.xa << ", " << c.xb << ", " << c.row << ")");
    ClearSurface();
    FillSpan(c.xa, c.xb, c.row);
    EXPECT_TRUE(SurfaceHolds(PixelsOf(c.pixels, LineColour)));
  }
}

TEST_F(LineTest, ReplacesWhatItCrossesAndNothingElse) {
  // Markers lie under the line and three columns past either end; column 9, the line's right end,
  // must keep its marker.
  for (int x = 0; x < 12; ++x) Surface[5 * SurfaceWidth + x] = MarkerColour;
  DrawLine(3, 5, 9, 5);
  PixelSet expected = PixelsOf(RowRun(3, 8, 5), LineColour);
  for (int x : {0, 1, 2, 9, 10, 11}) expected.insert({x, 5, MarkerColour});
  EXPECT_TRUE(SurfaceHolds(expected));
}

TEST_F(LineTest, OutsideTheSurfaceWritesNothing) {
  struct Span {
    int32_t xa, xb, row;
  };
  // A span with one bad value is refused whole, not clipped: -1 to 5 leaves even columns 0 to 4
  // untouched.
  static const Span Spans[] = {
      {-1, 5, 0},      {0, 1280, 0},    {0, 5, -1},      {0, 5, 1024},     {1280, 1280, 0},
      {INT_MIN, 5, 0}, {5, INT_MAX, 3}, {0, 0, INT_MAX}, {65535, 0, 1023}, {0, 65535, 65535},
  };
  for (const Span& s : Spans) {
    SCOPED_TRACE(testing::Message() << "FillSpan(" << s.xa << ", " << s.xb << ", " << s.row << ")");
    FillSpan(s.xa, s.xb, s.row);
    // Nothing is cleared between cases, so a stray pixel fails the later ones too; the first
    // failure names the culprit.
    EXPECT_TRUE(SurfaceHolds({}));
  }
  struct Ends {
    int32_t x1, y1, x2, y2;
  };
  // Some ends are a single step outside; with INT_MIN the horizontal travel does not even fit in
  // 32 bits.
  static const Ends Lines[] = {
      {0, 0, 1280, 0},       {0, 0, 0, 1024},      {1280, 1023, 0, 0}, {-1, 0, 5, 5},
      {5, -1, 5, 5},         {0, 0, 65535, 65535}, {65535, 0, 0, 0},   {100, 100, 1279, 1024},
      {INT_MIN, 0, 0, 1023}, {0, INT_MAX, 0, 0},   {2000, 30, 40, 50},
  };
  for (const Ends& e : Lines) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "DrawLine(" << e.x1 << ", " << e.y1 << ", " << e.x2 << ", "
                                      << e.y2 << ")" << (reversed ? " reversed" : ""));
      reversed ? DrawLine(e.x2, e.y2, e.x1, e.y1) : DrawLine(e.x1, e.y1, e.x2, e.y2);
      EXPECT_TRUE(SurfaceHolds({}));
    }
  }
}

}  // namespace
