// bezier-replay: runs recorded presses and releases through the editor and
// writes the surface as an image, for tests, bug reports and pictures.
//   bezier-replay [-o OUT] [--] [EVENTS]
// EVENTS is read from standard input when absent or "-". OUT ending in .png, in
// any case, gets a PNG, ending in .ppm a binary PPM; without -o a PPM goes to
// standard output. On Windows /? asks for the usage too, and every line of text
// ends in CR LF on both streams.
// Bad input or output: one message on standard error, exit code 2, and no output
// file, since the image goes to a temporary file beside OUT that is renamed last.
// The events file is never written over: an OUT that is the same file is
// refused before anything is read. Names are held in UTF-8 and given to the
// system as it takes them (tools/system_files.h); messages name a file as it
// was given.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "editor/editor.h"
#include "render/surface.h"
#include "tools/arguments.h"
#include "tools/events.h"
#include "tools/image_writers.h"
#include "tools/system_files.h"

namespace fs = std::filesystem;

constexpr int ExitBadUse = 2;

// One line of text, ended as the system ends lines (the streams are binary).
static void PrintLine(std::FILE* stream, const std::string& text) {
  WriteText(stream, text + LineEnd);
}

static int Fail(const std::string& message) {
  PrintLine(stderr, "bezier-replay: " + message);
  return ExitBadUse;
}

static bool WriteImage(std::FILE* out, Format format) {
  return format == Format::Png ? WritePng(out, Surface, SurfaceWidth, SurfaceHeight)
                               : WritePpm(out, Surface, SurfaceWidth, SurfaceHeight);
}

// Feeds every event of input to the editor; on a bad line, reports it and
// returns false.
static bool Replay(std::FILE* input, const std::string& name) {
  static LineSource source;  // holds a 64 KiB block: not on the stack
  StartLineSource(source, input);
  Line line;
  std::string problem;
  while (ReadLine(source, line)) {
    uint32_t position = 0;
    switch (ParseLine(line, position, problem)) {
      case LineKind::Down:
        OnButtonDown(position);
        break;
      case LineKind::Up:
        OnButtonUp(position);
        break;
      case LineKind::Skip:
        break;
      case LineKind::Bad:
        Fail(name + ":" + std::to_string(source.number) + ": " + problem);
        return false;
    }
  }
  if (source.failed) {
    Fail("cannot read " + name + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

// Where the image goes: an output that is a symbolic link is replaced where
// the link points, so the link stays a link and its target gets the image.
static fs::path ReplacedFile(const fs::path& out) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(out, error))) {
    const fs::path target = fs::canonical(out, error);
    if (!error) return target;
  }
  return out;
}

// A short name beside target that no other run is likely to use at the same
// time: short, so that it fits wherever target's own name fits.
static fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  char name[32];
  std::snprintf(name, sizeof name, "%s%08x.tmp", TemporaryPrefix, static_cast<unsigned>(random()));
  return target.parent_path() / name;
}

static int FailToWrite(const std::string& out, const fs::path& temporary, const std::string& why) {
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return Fail("cannot write '" + out + "': " + why);
}

// Writes the image to a temporary file beside the output and renames it over
// the output, so the output is either the whole new image or left as it was. An
// output that was there keeps its permission bits; on Windows a read-only one
// is refused, as Windows' own commands refuse to replace it.
static int WriteImageFile(const std::string& out, Format format) {
  const fs::path target = ReplacedFile(PathOf(out));
  if (IsReadOnly(target)) return Fail("cannot write '" + out + "': it is read-only");
  std::error_code error;
  const fs::file_status existing = fs::status(target, error);
  const fs::path temporary = TemporaryBeside(target);
  std::FILE* file = OpenFile(temporary, "wb");
  if (!file) return Fail("cannot write '" + out + "': " + std::strerror(errno));
  const bool written = WriteImage(file, format);
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed)
    return FailToWrite(out, temporary, std::strerror(written ? errno : writeError));
  if (fs::exists(existing)) {
    fs::permissions(temporary, existing.permissions() & fs::perms::mask, error);
    if (error) return FailToWrite(out, temporary, error.message());
  }
  // std::filesystem::rename replaces an existing file on Windows too, where the
  // C library's rename refuses to.
  fs::rename(temporary, target, error);
  if (error) return FailToWrite(out, temporary, error.message());
  return 0;
}

// Reads the events of input (named name in messages) and writes the image. The
// events file is never the output: that is refused before anything is read.
static int ReplayInto(std::FILE* input, const std::string& name, const Arguments& arguments) {
  if (arguments.haveOut && IsSameFile(input, PathOf(arguments.out)))
    return Fail("'" + arguments.out + "' is the events file itself: it is not written over");
  if (!Replay(input, name)) return ExitBadUse;
  if (arguments.haveOut) return WriteImageFile(arguments.out, arguments.format);
  if (!WriteImage(stdout, arguments.format) || std::fflush(stdout) != 0) {
    return Fail(std::string("cannot write the image to standard output: ") + std::strerror(errno));
  }
  return 0;
}

int ReplayMain(int argc, char** argv) {
  UseBinaryStdio();
  Arguments arguments;
  switch (ReadArguments(argc, argv, arguments)) {
    case Request::Usage:
      PrintLine(stdout, Usage);
      return 0;
    case Request::Version:
      PrintLine(stdout, "bezier-replay " BEZIER_VERSION);
      return 0;
    case Request::Bad:
      return Fail(arguments.problem);
    case Request::Replay:
      break;
  }
  // Started with nothing at a terminal, it would wait for events typed there,
  // and then fill the terminal with the bytes of an image.
  if (!arguments.haveEvents && IsTerminal(stdin))
    return Fail(std::string("no events file, and standard input is a terminal (") + Usage + ")");
  if (!arguments.haveOut && IsTerminal(stdout))
    return Fail(std::string("the image is binary: give -o, or send standard output to a file (") +
                Usage + ")");

  const std::string& events = arguments.events;
  if (events == "-") return ReplayInto(stdin, "stdin", arguments);
  // Windows opens a folder as no file at all and says "Permission denied";
  // POSIX opens it and fails the first read. Both are told the same thing.
  std::error_code error;
  if (fs::is_directory(PathOf(events), error))
    return Fail("cannot open '" + events + "': " + std::strerror(EISDIR));
  std::FILE* input = OpenFile(PathOf(events), "rb");
  if (!input) return Fail("cannot open '" + events + "': " + std::strerror(errno));
  const int result = ReplayInto(input, events, arguments);
  std::fclose(input);
  return result;
}
