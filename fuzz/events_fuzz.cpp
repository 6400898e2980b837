// Fuzzes the event-file reader of bezier-replay: ReadLine and ParseLine over any
// bytes, checked line by line against a model of the format written here from
// its description, not from the reader:
//   - a UTF-8 byte-order mark (EF BB BF) at the very start of the file is
//     skipped, and only there;
//   - lines end at '\n'; the last one needs none; a read error loses the line it
//     falls in and ends the input;
//   - a line holds at most MaxLineLength bytes; one more byte, whatever it is,
//     makes it an overlong line, an error, and nothing after it is read (so a
//     read error further on changes nothing);
//   - words are separated by blanks (space, tab, CR); no words, or a first word
//     starting with '#', is a line to skip;
//   - otherwise `down X Y` or `up X Y`, X and Y decimal digits of value 0 to
//     65535 (a minus sign before digits is out of range, not a bad number),
//     and every other line an error whose message quotes the line, its first
//     40 bytes, each byte outside printable ASCII as \xNN.
// Every line must come back with the model's text, line number, kind and
// position, or with its exact message, and the input must end as the model says.
//
// The first three bytes of an input say how the rest is served to the reader:
//   byte 0, bits 0-1: what comes before the rest: nothing; a comment line that
//     ends byte 1 bytes before the reader's first block does (so the rest's
//     lines cross the block's end); or the start of a line about MaxLineLength
//     long, "down 1 2" then spaces, or blanks only, that the rest continues;
//   byte 0, bit 2: the stream gives a few bytes per read;
//   byte 0, bit 3: the stream fails (EIO) byte 2 bytes before its end.
#include <errno.h>
#include <stdio.h>  // fopencookie
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tools/events.h"

constexpr std::size_t BlockSize = sizeof LineSource::block;

struct Expected {
  std::string text;
  bool overlong;
  LineKind kind;
  uint32_t position;    // for Down and Up
  std::string problem;  // for Bad
};

static const char Blanks[] = " \t\r";

// The line as a message quotes it: its first 40 bytes, a CR as \r and each
// other one outside printable ASCII (space to '~') as \xNN.
FUZZ_UNTRACED static std::string ModelQuote(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, 40)) {
    const unsigned u = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (u >= ' ' && u <= '~') {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      shown += escaped;
    }
  }
  return "'" + shown + (text.size() > 40 ? "..." : "") + "'";
}

// Empty when word is a coordinate (then value is set), else what is wrong with it.
FUZZ_UNTRACED static std::string ModelCoordinate(const std::string& word, uint32_t& value) {
  const bool minus = word.size() > 1 && word[0] == '-';
  const std::string digits = minus ? word.substr(1) : word;
  if (digits.find_first_not_of("0123456789") != std::string::npos)
    return " is not a decimal number";
  const std::size_t significant = digits.find_first_not_of('0');
  const std::string number = significant == std::string::npos ? "0" : digits.substr(significant);
  if (minus || number.size() > 5 || std::stoul(number) > 65535)
    return " is out of range (0 to 65535)";
  value = uint32_t(std::stoul(number));
  return "";
}

// One line, without its '\n'; an overlong one comes with the byte after the
// MaxLineLength it holds, and nothing more.
FUZZ_UNTRACED static Expected ModelLine(const std::string& whole) {
  Expected e{whole.substr(0, MaxLineLength), whole.size() > MaxLineLength, LineKind::Skip, 0, ""};
  if (e.overlong) {
    e.kind = LineKind::Bad;
    e.problem = "the line is longer than " + std::to_string(MaxLineLength) + " characters";
    return e;
  }
  // Each word with what the quote puts before it: a CR where the blanks
  // before it hold one (a CR-only line end), else a space.
  std::vector<std::string> words, gaps;
  for (std::size_t at = e.text.find_first_not_of(Blanks), gapStart = 0; at != std::string::npos;) {
    const std::size_t end = e.text.find_first_of(Blanks, at);
    const bool carriageReturn =
        e.text.substr(gapStart, at - gapStart).find('\r') != std::string::npos;
    gaps.push_back(carriageReturn ? "\r" : " ");
    words.push_back(e.text.substr(at, end - at));
    gapStart = end;
    at = end == std::string::npos ? end : e.text.find_first_not_of(Blanks, end);
  }
  if (words.empty() || words[0][0] == '#') return e;
  e.kind = LineKind::Bad;
  std::string joined = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) joined += gaps[i] + words[i];
  const std::string quoted = ModelQuote(joined);
  if (words[0] != "down" && words[0] != "up") {
    e.problem = quoted + ": unknown event " + ModelQuote(words[0]) + " (expected 'down' or 'up')";
  } else if (words.size() != 3) {
    e.problem =
        quoted + (words.size() < 3 ? " needs two numbers" : " has something after its two numbers");
  } else {
    uint32_t x = 0, y = 0;
    std::string wrong = ModelCoordinate(words[1], x);
    const std::string& culprit = wrong.empty() ? words[2] : words[1];
    if (wrong.empty()) wrong = ModelCoordinate(words[2], y);
    if (!wrong.empty()) {
      e.problem = quoted + ": " + ModelQuote(culprit) + wrong;
    } else {
      e.kind = words[0] == "down" ? LineKind::Down : LineKind::Up;
      e.position = y << 16 | x;
    }
  }
  return e;
}

// The lines the reader must return from the first `available` bytes of file;
// a read error there loses the unfinished last line, unless that line was
// already too long before it.
FUZZ_UNTRACED static std::vector<Expected> ModelFile(const std::string& file, std::size_t available,
                                                     bool fails) {
  std::vector<Expected> lines;
  std::size_t at = 0;
  if (available >= 3 && file.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  while (at < available) {
    const std::size_t end = file.find('\n', at);
    const std::size_t length = std::min(end, available) - at;
    if (length > MaxLineLength) {
      lines.push_back(ModelLine(file.substr(at, MaxLineLength + 1)));
      break;
    }
    if (end == std::string::npos || end >= available) {
      if (!fails) lines.push_back(ModelLine(file.substr(at, available - at)));
      break;
    }
    lines.push_back(ModelLine(file.substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

// The file as the reader's stream serves it.
struct Stream {
  const std::string* bytes;
  std::size_t at;
  std::size_t end;  // where the data stops: the end of bytes, or the failure
  bool fails;
  bool fewBytes;
};

FUZZ_UNTRACED static ssize_t ReadStream(void* cookie, char* buffer, std::size_t size) {
  Stream& stream = *static_cast<Stream*>(cookie);
  if (stream.fails && stream.at == stream.end) {
    errno = EIO;
    return -1;
  }
  std::size_t count = std::min(size, stream.end - stream.at);
  if (stream.fewBytes) count = std::min(count, 1 + stream.at % 7);
  std::memcpy(buffer, stream.bytes->data() + stream.at, count);
  stream.at += count;
  return ssize_t(count);
}

static const char* KindName(LineKind kind) {
  switch (kind) {
    case LineKind::Down:
      return "Down";
    case LineKind::Up:
      return "Up";
    case LineKind::Skip:
      return "Skip";
    case LineKind::Bad:
      return "Bad";
  }
  return "?";
}

static LineSource Source;  // 64 KiB: not on the stack

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader header{data, size};
  const uint8_t control = header.Take8();
  const uint8_t amount = header.Take8();
  const uint8_t failBack = header.Take8();
  const std::string rest(reinterpret_cast<const char*>(data) + header.offset,
                         reinterpret_cast<const char*>(data) + size);

  std::string file;
  switch (control & 3) {
    case 1:
      file = "#" + std::string(BlockSize - amount - 2, 'c') + "\n";
      break;
    case 2:
      file = "down 1 2";
      file.resize(MaxLineLength - 16 + amount % 32, ' ');
      break;
    case 3:
      for (std::size_t i = 0; i < MaxLineLength - 16 + amount % 32; ++i) file += Blanks[i % 3];
      break;
  }
  file += rest;

  const bool fails = control & 8;
  const std::size_t available =
      fails ? file.size() - std::min<std::size_t>(failBack, file.size()) : file.size();
  Stream stream{&file, 0, available, fails, (control & 4) != 0};
  std::FILE* in =
      fopencookie(&stream, "r", cookie_io_functions_t{ReadStream, nullptr, nullptr, nullptr});
  FUZZ_CHECK(in, "fopencookie failed");

  const std::vector<Expected> lines = ModelFile(file, available, fails);
  StartLineSource(Source, in);
  Line line;
  std::size_t count = 0;
  while (ReadLine(Source, line)) {
    FUZZ_CHECK(count < lines.size(), "line %zu returned; the model has %zu lines", count + 1,
               lines.size());
    const Expected& e = lines[count++];
    FUZZ_CHECK(Source.number == long(count), "line %zu numbered %ld", count, Source.number);
    FUZZ_CHECK(line.text == e.text, "line %zu: %zu bytes kept, the model keeps %zu", count,
               line.text.size(), e.text.size());
    FUZZ_CHECK(line.overlong == e.overlong, "line %zu: overlong %d", count, line.overlong);
    uint32_t position = 0xDEADBEEF;
    std::string problem;
    const LineKind kind = ParseLine(line, position, problem);
    FUZZ_CHECK(kind == e.kind, "line %zu: %s, the model says %s (%s)", count, KindName(kind),
               KindName(e.kind), kind == LineKind::Bad ? problem.c_str() : e.problem.c_str());
    if (kind == LineKind::Down || kind == LineKind::Up) {
      FUZZ_CHECK(position == e.position, "line %zu: position 0x%08X, the model says 0x%08X", count,
                 position, e.position);
    }
    if (kind == LineKind::Bad) {
      FUZZ_CHECK(problem == e.problem, "line %zu: \"%s\", the model says \"%s\"", count,
                 problem.c_str(), e.problem.c_str());
    }
  }
  FUZZ_CHECK(count == lines.size(), "%zu lines returned; the model has %zu", count, lines.size());
  // An overlong line ends the reading before a failure further on is reached.
  const bool stopped = !lines.empty() && lines.back().overlong;
  FUZZ_CHECK(Source.failed == (fails && !stopped), "failed is %d at the end", Source.failed);
  FUZZ_CHECK(Source.number == long(count), "%ld lines counted, %zu returned", Source.number, count);
  std::fclose(in);
  return 0;
}
