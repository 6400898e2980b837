// PNG: signature, IHDR (8-bit RGB, no interlace), IDAT chunks of at most
// IdatSize bytes holding the zlib stream of filter-type-0 rows, IEND. The CRCs
// come from zlib's crc32.
#include <zlib.h>

#include <vector>

#include "tools/image_writers.h"

// Fixed so that the Linux and the Windows tool, built on the same zlib, write
// byte-identical files.
constexpr int CompressionLevel = 9;
constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;
constexpr std::size_t IdatSize = 65536;

static void PutBigEndian32(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value >> 24);
  at[1] = static_cast<unsigned char>(value >> 16);
  at[2] = static_cast<unsigned char>(value >> 8);
  at[3] = static_cast<unsigned char>(value);
}

static bool WriteChunk(std::FILE* out, const char* type, const unsigned char* data,
                       std::size_t size) {
  unsigned char head[8];
  PutBigEndian32(head, static_cast<uint32_t>(size));
  for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<unsigned char>(type[i]);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  unsigned char tail[4];
  PutBigEndian32(tail, static_cast<uint32_t>(crc));
  return std::fwrite(head, 1, 8, out) == 8 &&
         (size == 0 || std::fwrite(data, 1, size, out) == size) &&
         std::fwrite(tail, 1, 4, out) == 4;
}

// Compresses what stream holds as input (flush as zlib's deflate takes it) and
// writes every IDAT chunk that fills up; Z_FINISH also writes the last, short one.
static bool Deflate(z_stream& stream, int flush, std::vector<unsigned char>& idat, std::FILE* out) {
  for (;;) {
    stream.next_out = idat.data() + (IdatSize - stream.avail_out);
    const int status = deflate(&stream, flush);
    if (status == Z_STREAM_ERROR) return false;
    if (stream.avail_out == 0) {
      if (!WriteChunk(out, "IDAT", idat.data(), IdatSize)) return false;
      stream.avail_out = static_cast<uInt>(IdatSize);
      continue;
    }
    if (flush == Z_FINISH) {
      if (status != Z_STREAM_END) {
        if (status != Z_OK) return false;
        continue;
      }
      const std::size_t used = IdatSize - stream.avail_out;
      return used == 0 || WriteChunk(out, "IDAT", idat.data(), used);
    }
    if (stream.avail_in == 0) return true;
  }
}

bool WritePng(std::FILE* out, const uint32_t* pixels, int width, int height) {
  static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(Signature, 1, 8, out) != 8) return false;

  unsigned char header[13];
  PutBigEndian32(header, static_cast<uint32_t>(width));
  PutBigEndian32(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;   // bits per sample
  header[9] = 2;   // colour type: RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering, every row of filter type 0 (none)
  header[12] = 0;  // no interlace
  if (!WriteChunk(out, "IHDR", header, sizeof header)) return false;

  z_stream stream = {};
  if (deflateInit2(&stream, CompressionLevel, Z_DEFLATED, WindowBits, MemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  std::vector<unsigned char> row(1 + 3 * static_cast<std::size_t>(width));
  std::vector<unsigned char> idat(IdatSize);
  stream.avail_out = static_cast<uInt>(IdatSize);
  bool written = true;
  for (int y = 0; y < height && written; ++y) {
    row[0] = 0;  // filter type 0
    ConvertRow(pixels + static_cast<std::size_t>(y) * width, width, row.data() + 1);
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    written = Deflate(stream, Z_NO_FLUSH, idat, out);
  }
  if (written) written = Deflate(stream, Z_FINISH, idat, out);
  deflateEnd(&stream);
  return written && WriteChunk(out, "IEND", nullptr, 0);
}
