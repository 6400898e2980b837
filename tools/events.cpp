// Reading and parsing of event lines. '\r' counts as a blank, so files with
// CR LF line ends read the same as others, on both builds.
#include "tools/events.h"

#include <cstring>
#include <vector>

void StartLineSource(LineSource& source, std::FILE* file) {
  source.file = file;
  source.number = 0;
  source.failed = false;
  source.atStart = true;
  source.stopped = false;
  source.next = 0;
  source.end = 0;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Refills the block when it is used up; false when nothing more can be read.
static bool Refill(LineSource& source) {
  if (source.next < source.end) return true;
  source.next = 0;
  source.end = std::fread(source.block, 1, sizeof source.block, source.file);
  if (source.end == 0 && std::ferror(source.file)) source.failed = true;
  return source.end > 0;
}

// Some Windows editors begin a UTF-8 file with this mark. fread fills the block
// unless the input ends or fails first, so a mark at the start of the input is
// whole in the first block.
static void SkipByteOrderMark(LineSource& source) {
  static const char Mark[] = "\xEF\xBB\xBF";
  constexpr std::size_t MarkLength = sizeof Mark - 1;
  source.atStart = false;
  if (Refill(source) && source.end >= MarkLength &&
      std::memcmp(source.block, Mark, MarkLength) == 0) {
    source.next = MarkLength;
  }
}

bool ReadLine(LineSource& source, Line& line) {
  line.text.clear();
  line.overlong = false;
  if (source.stopped) return false;
  if (source.atStart) SkipByteOrderMark(source);
  bool any = false;
  while (Refill(source)) {
    any = true;
    const char c = source.block[source.next++];
    if (c == '\n') break;
    if (line.text.size() == MaxLineLength) {
      line.overlong = true;
      source.stopped = true;
      break;
    }
    line.text.push_back(c);
  }
  if (!any || source.failed) return false;
  ++source.number;
  return true;
}

// The line as the message shows it: its first 40 bytes, a CR as \r (an old
// Mac file ends its lines so) and each other byte that is not printable ASCII
// as \xNN.
static std::string Quote(const std::string& text) {
  constexpr std::size_t Shown = 40;
  static const char Hex[] = "0123456789abcdef";
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < Shown; ++i) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    if (u == '\r') {
      shown += "\\r";
    } else if (u < 0x20 || u >= 0x7F) {
      shown += {'\\', 'x', Hex[u >> 4], Hex[u & 15]};
    } else {
      shown.push_back(text[i]);
    }
  }
  return "'" + shown + (text.size() > Shown ? "..." : "") + "'";
}

// X or Y: decimal digits, 0 to 65535. Sets problem and returns false otherwise.
static bool ParseCoordinate(const std::string& word, const std::string& quoted, uint32_t& value,
                            std::string& problem) {
  std::size_t first = 0;
  if (word.size() > 1 && word[0] == '-') first = 1;  // reported as out of range
  uint32_t number = 0;
  bool large = false;
  for (std::size_t i = first; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') {
      problem = quoted + ": " + Quote(word) + " is not a decimal number";
      return false;
    }
    number = number * 10 + uint32_t(word[i] - '0');
    if (number > 65535) {
      large = true;
      number = 65536;  // stays above the range without overflowing
    }
  }
  if (first == 1 || large) {
    problem = quoted + ": " + Quote(word) + " is out of range (0 to 65535)";
    return false;
  }
  value = number;
  return true;
}

LineKind ParseLine(const Line& line, uint32_t& position, std::string& problem) {
  std::vector<std::string> words;
  // What stands between each word and the next, as the message shows it: a
  // blank, or a CR where one came between them (a CR-only line end).
  std::vector<const char*> gaps;
  std::size_t i = 0;
  const std::string& text = line.text;
  while (i < text.size()) {
    bool carriageReturn = false;
    while (i < text.size() && IsBlank(text[i])) carriageReturn |= text[i++] == '\r';
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) {
      gaps.push_back(carriageReturn ? "\r" : " ");
      words.push_back(text.substr(start, i - start));
    }
  }
  if (line.overlong) {
    problem = "the line is longer than " + std::to_string(MaxLineLength) + " characters";
    return LineKind::Bad;
  }
  if (words.empty() || words[0][0] == '#') return LineKind::Skip;

  std::string trimmed;
  for (std::size_t w = 0; w < words.size(); ++w) trimmed += (w == 0 ? "" : gaps[w]) + words[w];
  const std::string quoted = Quote(trimmed);
  LineKind kind;
  if (words[0] == "down") {
    kind = LineKind::Down;
  } else if (words[0] == "up") {
    kind = LineKind::Up;
  } else {
    problem = quoted + ": unknown event " + Quote(words[0]) + " (expected 'down' or 'up')";
    return LineKind::Bad;
  }
  if (words.size() < 3) {
    problem = quoted + " needs two numbers";
    return LineKind::Bad;
  }
  if (words.size() > 3) {
    problem = quoted + " has something after its two numbers";
    return LineKind::Bad;
  }
  uint32_t x = 0;
  uint32_t y = 0;
  if (!ParseCoordinate(words[1], quoted, x, problem) ||
      !ParseCoordinate(words[2], quoted, y, problem)) {
    return LineKind::Bad;
  }
  position = y * 65536u + x;
  return kind;
}
