// The bitmap header of the surface, field by field, as the core fills it
// (FillSurfaceHeader) and as the platform receives it with every presentation:
// 1280 x 1024, top row first, 32 bits a pixel, uncompressed. Spelt out here,
// apart from SurfaceHeaderValues (render/surface.h), so that a wrong value
// there is caught. Shared by the core tests and the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>

// HEADER is a SurfaceHeaderRecord or a BITMAPINFOHEADER: the same fields.
template <typename Header>
::testing::AssertionResult IsTheSurfaceHeader(const Header& header) {
  std::ostringstream wrong;
  auto check = [&wrong](const char* field, long long got, long long want) {
    if (got != want) wrong << "\n  " << field << " is " << got << ", expected " << want;
  };
  check("biSize", header.biSize, 40);
  check("biWidth", header.biWidth, 1280);
  check("biHeight", header.biHeight, -1024);  // negative: the top row first
  check("biPlanes", header.biPlanes, 1);
  check("biBitCount", header.biBitCount, 32);
  check("biCompression", header.biCompression, 0);  // BI_RGB
  check("biSizeImage", header.biSizeImage, 0);
  check("biXPelsPerMeter", header.biXPelsPerMeter, 0);
  check("biYPelsPerMeter", header.biYPelsPerMeter, 0);
  check("biClrUsed", header.biClrUsed, 0);
  check("biClrImportant", header.biClrImportant, 0);
  if (wrong.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the surface header differs:" << wrong.str();
}
