// bezier-replay: runs recorded presses and releases through the editor and
// writes the surface as an image, for tests, bug reports and pictures.
//   bezier-replay [-o OUT] [EVENTS]
// EVENTS is read from standard input when absent or "-". OUT ending in .png gets
// a PNG, ending in .ppm a binary PPM; without -o a PPM goes to standard output.
// Bad input or output: one message on standard error, exit code 2, and no output
// file, since the image goes to a temporary file beside OUT that is renamed last.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "editor/editor.h"
#include "render/surface.h"
#include "tools/binary_stdio.h"
#include "tools/events.h"
#include "tools/png_writer.h"

constexpr int ExitBadUse = 2;

enum class Format { Png, Ppm };

static const char Usage[] = "usage: bezier-replay [-o OUT.png|OUT.ppm] [EVENTS|-]";

static int Fail(const std::string& message) {
  std::fprintf(stderr, "bezier-replay: %s\n", message.c_str());
  return ExitBadUse;
}

static bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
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

// A name beside out that no other run is likely to use at the same time.
static std::string TemporaryName(const std::string& out) {
  std::random_device random;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(random()));
  return out + suffix;
}

// Writes the image to a temporary file beside out and renames it to out, so out
// is either the whole new image or left as it was.
static int WriteImageFile(const std::string& out, Format format) {
  const std::string temporary = TemporaryName(out);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return Fail("cannot write '" + out + "': " + std::strerror(errno));
  const bool written = WriteImage(file, format);
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    return Fail("cannot write '" + out + "': " + std::strerror(written ? errno : writeError));
  }
  // std::filesystem::rename replaces an existing file on Windows too, where the
  // C library's rename refuses to.
  std::error_code error;
  std::filesystem::rename(temporary, out, error);
  if (error) {
    std::remove(temporary.c_str());
    return Fail("cannot write '" + out + "': " + error.message());
  }
  return 0;
}

int main(int argc, char** argv) {
  UseBinaryStdio();
  std::string out;
  bool haveOut = false;
  std::string events = "-";
  bool haveEvents = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      std::puts(Usage);
      return 0;
    }
    if (argument == "-o") {
      if (i + 1 == argc) return Fail(std::string("-o needs a file name (") + Usage + ")");
      if (haveOut) return Fail("-o given twice");
      out = argv[++i];
      haveOut = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return Fail("unknown option '" + argument + "' (" + Usage + ")");
    } else if (haveEvents) {
      return Fail("more than one events file ('" + events + "', '" + argument + "')");
    } else {
      events = argument;
      haveEvents = true;
    }
  }

  Format format = Format::Ppm;
  if (haveOut) {
    if (EndsWith(out, ".png")) {
      format = Format::Png;
    } else if (!EndsWith(out, ".ppm")) {
      return Fail("'" + out + "': the output name must end in .png or .ppm");
    }
  }

  if (events == "-") {
    if (!Replay(stdin, "stdin")) return ExitBadUse;
  } else {
    std::FILE* input = std::fopen(events.c_str(), "rb");
    if (!input) return Fail("cannot open '" + events + "': " + std::strerror(errno));
    const bool replayed = Replay(input, events);
    std::fclose(input);
    if (!replayed) return ExitBadUse;
  }

  if (haveOut) return WriteImageFile(out, format);
  if (!WriteImage(stdout, format) || std::fflush(stdout) != 0) {
    return Fail(std::string("cannot write the image to standard output: ") + std::strerror(errno));
  }
  return 0;
}
