// The one image of the program: a 1280 x 1024 grid of 32-bit pixels that every
// drawing routine writes and the frame loop presents whole, the record of where
// it has been written, and the marker dot.
#pragma once

#include <cstdint>

constexpr int32_t SurfaceWidth = 1280;   // pixels per row, and the row stride
constexpr int32_t SurfaceHeight = 1024;  // rows, top row first
constexpr int32_t SurfacePixelCount = SurfaceWidth * SurfaceHeight;

// Pixel words: blue in bits 0-7, green 8-15, red 16-23; bits 24-31 are never shown.
constexpr uint32_t MarkerColour = 0xFFFFFF;  // dot of each press and release
constexpr uint32_t LineColour = 0x00FF00;    // control lines
constexpr uint32_t CurveColour = 0xFFFFFF;   // curve samples

// A pixel word's red, green and blue bytes, in that order, at rgb[0..2]: the
// order of the image files and of the page's canvas.
inline void PixelToRGB(uint32_t pixel, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(pixel >> 16);
  rgb[1] = static_cast<uint8_t>(pixel >> 8);
  rgb[2] = static_cast<uint8_t>(pixel);
}

// Page-aligned and a whole number of pages (5,242,880 bytes = 1280 pages of 4 KiB),
// so the presentation can map a shared segment over it and hand it to the display
// server where it lies. The build sets BEZIER_SURFACE_ALIGNMENT to the largest
// page of its kernels (CMakeLists.txt): 64 KiB on 64-bit ARM, whose kernels use
// pages of 4, 16 or 64 KiB (80 such pages), so the surface is aligned to each.
constexpr int32_t SurfaceAlignment = BEZIER_SURFACE_ALIGNMENT;
extern uint32_t Surface[SurfacePixelCount];

// The rectangle written since the presentation last took it: columns Left to
// Right-1, rows Top to Bottom-1; empty when Left >= Right. Every writer widens
// it, so a presentation that shows only what changed loses nothing; one that
// shows the whole surface every time may ignore it.
struct SurfaceArea {
  int32_t Left, Top, Right, Bottom;
};
constexpr SurfaceArea NoSurfaceArea = {SurfaceWidth, SurfaceHeight, 0, 0};

// The smallest rectangle that holds both; an empty one adds nothing.
inline SurfaceArea JoinAreas(const SurfaceArea& a, const SurfaceArea& b) {
  return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
          a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}

// The record itself. It is shared, not kept in surface.cpp, only so that
// MarkWritten can be inlined into every writer: a marker or a span pays four
// minimums and maximums, no call. Nothing but MarkWritten and TakeWrittenArea
// touches it.
extern SurfaceArea WrittenArea;

// Widens the record to take in columns left..right-1 of rows top..bottom-1. The
// caller passes a rectangle inside the surface.
inline void MarkWritten(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  WrittenArea = JoinAreas(WrittenArea, {left, top, right, bottom});
}

// Answers the rectangle written since the last call and starts a new, empty one.
SurfaceArea TakeWrittenArea();

// The device-independent bitmap header that describes Surface to the presentation
// call: the platform's BITMAPINFOHEADER field order and widths (40 bytes), declared
// here because the drawing code includes no platform header.
struct SurfaceHeaderRecord {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(SurfaceHeaderRecord) == 40, "the header is 40 bytes");

// What the header says, the one statement of it, which the presentation
// checks every call against: 1280 wide, 1024 rows top-down (negative height),
// 32 bits per pixel, uncompressed (BI_RGB, 0), no colour table.
constexpr SurfaceHeaderRecord SurfaceHeaderValues = {
    sizeof(SurfaceHeaderRecord), SurfaceWidth, -SurfaceHeight, 1, 32, 0, 0, 0, 0, 0, 0};

// Zero until start-up calls FillSurfaceHeader, constant afterwards.
extern SurfaceHeaderRecord SurfaceHeader;

// Fills SurfaceHeader with SurfaceHeaderValues.
void FillSurfaceHeader();

// Writes MarkerColour at the pixel of a packed mouse position (x in the low 16
// bits, y in the high 16 bits). A position outside the surface writes nothing.
void PlotMarker(uint32_t position);
