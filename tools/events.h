// The event file of bezier-replay: one press or release a line, `down X Y` or
// `up X Y`, X and Y decimal 0 to 65535; blank lines, lines starting with '#' and
// a UTF-8 byte-order mark at the very start of the file are skipped. Read in
// blocks, so files of any size and lines of any length are safe: only the first
// MaxKeptLength characters of a line are kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr std::size_t MaxKeptLength = 4096;

struct LineSource {
  std::FILE* file;
  long number;   // of the line last read, from 1
  bool failed;   // a read error, not the end of the input
  bool atStart;  // nothing read yet, so a byte-order mark may come
  char block[65536];
  std::size_t next, end;
};

struct Line {
  std::string text;  // without its end of line; at most MaxKeptLength characters
  bool overlong;     // something other than blanks followed what text keeps
};

void StartLineSource(LineSource& source, std::FILE* file);

// False at the end of the input or on a read error (then source.failed is set).
bool ReadLine(LineSource& source, Line& line);

enum class LineKind { Down, Up, Skip, Bad };

// Parses one line. For Down and Up, position is packed as a mouse message packs
// it (y * 65536 + x); for Bad, problem says what is wrong, quoting the line.
LineKind ParseLine(const Line& line, uint32_t& position, std::string& problem);
