// Shared by the drawing core's tests: a fixture that puts the surface and the
// editor back to their start state, and whole-set comparison of written pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "render/surface.h"

struct Pixel {
  int x, y;
  uint32_t colour;
  bool operator<(const Pixel& other) const {
    if (y != other.y) return y < other.y;
    if (x != other.x) return x < other.x;
    return colour < other.colour;
  }
  bool operator==(const Pixel& other) const {
    return x == other.x && y == other.y && colour == other.colour;
  }
};

using PixelSet = std::set<Pixel>;
using Position = std::pair<int, int>;  // (column, row)

// Every pixel of Surface that is not 0: what has been written since the fixture
// cleared it (nothing ever writes 0).
PixelSet WrittenPixels();

// The given positions, all in one colour.
PixelSet PixelsOf(const std::vector<Position>& positions, uint32_t colour);

// Compares what Surface holds now with expected, over the whole surface; the
// failure lists the first pixels missing, unexpected or of the wrong colour.
::testing::AssertionResult SurfaceHolds(const PixelSet& expected);

// The whole surface, for comparisons of two runs.
std::vector<uint32_t> SnapshotSurface();
::testing::AssertionResult SurfaceEquals(const std::vector<uint32_t>& expected);

void ClearSurface();

// Zeroes Surface, empties the record of what was written, and puts the
// editor's state and ControlPoints back to their start values.
void ResetCoreState();

// Zeroes Surface and puts the editor's state and ControlPoints back to their
// start values, so every test starts as the program does.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
