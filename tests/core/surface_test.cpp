// The surface's layout, its presentation header and the marker dot.
#include "render/surface.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/support/core_fixture.h"
#include "tests/support/packed_position.h"
#include "tests/support/surface_header.h"

namespace {

// Runs during static initialisation, before any test has written the surface.
bool SurfaceIsBlack() {
  for (int i = 0; i < SurfacePixelCount; ++i) {
    if (Surface[i] != 0) return false;
  }
  return true;
}
const bool SurfaceBlackAtStart = SurfaceIsBlack();

using SurfaceTest = CoreTest;

TEST(SurfaceLayout, IsBlackAtStartPageAlignedAndUnpadded) {
  EXPECT_TRUE(SurfaceBlackAtStart);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Surface) % 4096, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Surface) % SurfaceAlignment, 0u);
  EXPECT_EQ(sizeof Surface % SurfaceAlignment, 0u);
  EXPECT_EQ(sizeof Surface, 5242880u);
  EXPECT_EQ(SurfacePixelCount, 1280 * 1024);
}

TEST(SurfaceLayout, HeaderHasThePlatformFieldsAndValues) {
  // The platform reads the header by byte offset: the record must lie as
  // BITMAPINFOHEADER does.
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biSize), 0u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biWidth), 4u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biHeight), 8u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biPlanes), 12u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biBitCount), 14u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biCompression), 16u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biSizeImage), 20u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biXPelsPerMeter), 24u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biYPelsPerMeter), 28u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biClrUsed), 32u);
  EXPECT_EQ(offsetof(SurfaceHeaderRecord, biClrImportant), 36u);

  // Filled over garbage, so a field the fill forgets shows.
  std::memset(&SurfaceHeader, 0xA5, sizeof SurfaceHeader);
  FillSurfaceHeader();
  EXPECT_TRUE(IsTheSurfaceHeader(SurfaceHeader));
}

TEST_F(SurfaceTest, MarkerLandsWhereTheMouseWas) {
  // Corners, the last row a 20-bit index reaches, and the lower fifth of the
  // window, where a masked index would put the dot near the top.
  static const Position Cases[] = {
      {0, 0},     {1279, 0}, {0, 1023},   {1279, 1023}, {1279, 818}, {255, 819},
      {256, 819}, {0, 820},  {640, 1000}, {1023, 204},  {0, 819},    {1279, 819},
  };
  for (const Position& p : Cases) {
    SCOPED_TRACE(testing::Message() << "marker at (" << p.first << "," << p.second << ")");
    ClearSurface();
    PlotMarker(Pack(p.first, p.second));
    EXPECT_TRUE(SurfaceHolds(PixelsOf({p}, MarkerColour)));
  }
}

TEST_F(SurfaceTest, MarkerOutsideTheSurfaceWritesNothing) {
  static const Position Cases[] = {
      {65535, 65535}, {1280, 0},  {0, 1024}, {1280, 1023}, {1279, 1024},
      {65535, 0},     {0, 65535}, {2559, 1}, {256, 1843},  {32768, 32768},
  };
  for (const Position& p : Cases) {
    SCOPED_TRACE(testing::Message() << "marker at (" << p.first << "," << p.second << ")");
    PlotMarker(Pack(p.first, p.second));
    EXPECT_TRUE(SurfaceHolds({}));
  }
}

TEST_F(SurfaceTest, MarkerReplacesThePixelAndTwiceIsOnce) {
  Surface[5 * SurfaceWidth + 7] = LineColour;
  PlotMarker(Pack(7, 5));
  PlotMarker(Pack(7, 5));
  PlotMarker(Pack(8, 5));
  EXPECT_TRUE(SurfaceHolds(PixelsOf({{7, 5}, {8, 5}}, MarkerColour)));
}

}  // namespace
