// The WebAssembly bezier-replay runs under Node with the host's files
// (NODERAWFS), but its standard streams are the runtime's own devices, which
// call themselves terminals whatever they are joined to. So for those three
// Node answers, from the process's real descriptors; any other stream is a
// host file, as POSIX answers.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/system_files.h"

// JavaScript, which clang-format would break apart.
// clang-format off
EM_JS(int, NodeIsTerminal, (int descriptor), {
  return require("tty").isatty(descriptor) ? 1 : 0;
});

EM_JS(int, NodeIsSameFile, (int descriptor, const char* path), {
  try {
    const fs = require("fs");
    const open = fs.fstatSync(descriptor);
    const named = fs.statSync(UTF8ToString(path));
    return open.dev === named.dev && open.ino === named.ino ? 1 : 0;
  } catch (error) {
    return 0;  // no file at path, or a stream that is no file
  }
});
// clang-format on

static bool IsStandardStream(int descriptor) { return descriptor >= 0 && descriptor <= 2; }

bool IsTerminal(std::FILE* stream) {
  int descriptor = fileno(stream);
  if (IsStandardStream(descriptor)) return NodeIsTerminal(descriptor) == 1;
  return isatty(descriptor) == 1;
}

bool IsSameFile(std::FILE* stream, const std::filesystem::path& path) {
  int descriptor = fileno(stream);
  if (IsStandardStream(descriptor)) return NodeIsSameFile(descriptor, path.c_str()) == 1;
  struct stat open, named;
  if (fstat(descriptor, &open) != 0 || stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
