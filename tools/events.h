// The event file of bezier-replay: one press or release a line, `down X Y` or
// `up X Y`, X and Y decimal 0 to 65535; blank lines, lines starting with '#' and
// a UTF-8 byte-order mark at the very start of the file are skipped. A line
// holds at most MaxLineLength characters before its '\n'; the reader stops at
// the first character beyond that, whatever the line holds, so an endless line
// (/dev/zero) is refused at once. Read in blocks, so files of any size are safe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr std::size_t MaxLineLength = 4096;

struct LineSource {
  std::FILE* file;
  long number;   // of the line last read, from 1
  bool failed;   // a read error, not the end of the input
  bool atStart;  // nothing read yet, so a byte-order mark may come
  bool stopped;  // a line was too long: nothing more is read
  char block[65536];
  std::size_t next, end;
};

struct Line {
  std::string text;  // without its end of line; at most MaxLineLength characters
  bool overlong;     // a character came after MaxLineLength of them: a bad line
};

void StartLineSource(LineSource& source, std::FILE* file);

// False at the end of the input, on a read error (then source.failed is set)
// and after an overlong line.
bool ReadLine(LineSource& source, Line& line);

enum class LineKind { Down, Up, Skip, Bad };

// Parses one line. For Down and Up, position is packed as a mouse message packs
// it (y * 65536 + x); for Bad, problem says what is wrong, quoting the line with
// a CR as \r and every other byte that is not printable ASCII as \xNN, so that
// invisible bytes (a CR-only line end, a byte-order mark, a no-break space)
// show and nothing raw reaches a terminal.
LineKind ParseLine(const Line& line, uint32_t& position, std::string& problem);
