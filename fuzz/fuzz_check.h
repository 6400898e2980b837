// What every fuzz target needs, whatever it fuzzes: reading the fuzzer's bytes
// as numbers, stopping with a message the crash log keeps, and leaving checks
// out of the fuzzer's coverage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Reads little-endian numbers from the input; past its end every read gives 0,
// so every input, however short, is a valid one.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t offset = 0;

  bool AtEnd() const { return offset >= size; }
  uint8_t Take8() { return offset < size ? data[offset++] : 0; }
  uint32_t Take32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(Take8()) << (8 * i);
    return value;
  }
};

// libFuzzer keeps the input that made the process abort; the message says why.
#define FUZZ_CHECK(condition, ...)                                                       \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                                 \
      std::fprintf(stderr, "\n");                                                        \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// For models and checks: the fuzzer's coverage and comparison tracing of them
// costs time and tells it nothing about the code under test.
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))
