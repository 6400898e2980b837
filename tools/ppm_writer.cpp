// PPM: the P6 header and the RGB bytes of the rows, top row first, unfiltered.
// Kept apart from the PNG writer, which needs zlib: the WebAssembly build of
// the tool has no zlib and writes PPM only.
#include <vector>

#include "render/surface.h"  // PixelToRGB
#include "tools/image_writers.h"

void ConvertRow(const uint32_t* row, int width, unsigned char* to) {
  for (int x = 0; x < width; ++x) PixelToRGB(row[x], to + 3 * x);
}

bool WritePpm(std::FILE* out, const uint32_t* pixels, int width, int height) {
  if (std::fprintf(out, "P6\n%d %d\n255\n", width, height) < 0) return false;
  std::vector<unsigned char> row(3 * static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    ConvertRow(pixels + static_cast<std::size_t>(y) * width, width, row.data());
    if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) return false;
  }
  return true;
}
