// The two image writers of the surface: an 8-bit RGB PNG written on top of zlib
// (png_writer.cpp) and a binary PPM (ppm_writer.cpp). Both builds of the tool
// must write the same bytes, so the PNG's compression level, window and
// chunking are fixed in its writer, not left to zlib.
#pragma once

#include <cstdint>
#include <cstdio>

// Both take pixel words as the surface holds them (red in bits 16-23, green 8-15,
// blue 0-7), row-major with the top row first, and return false on a write error.
bool WritePng(std::FILE* out, const uint32_t* pixels, int width, int height);
bool WritePpm(std::FILE* out, const uint32_t* pixels, int width, int height);

// One row of pixel words as RGB bytes, starting at `to`.
void ConvertRow(const uint32_t* row, int width, unsigned char* to);
