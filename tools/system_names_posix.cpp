// What the POSIX and the Node builds of bezier-replay share: streams that
// carry bytes as they are, names that are bytes passed on as the tool got
// them, and no name or option that the system reads a meaning of its own into.
#include "tools/system_files.h"

void UseBinaryStdio() {}

const char LineEnd[] = "\n";

void WriteText(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

std::filesystem::path PathOf(const std::string& name) { return name; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

const char TemporaryPrefix[] = ".replay-";

bool IsReadOnly(const std::filesystem::path&) { return false; }

bool IsSystemHelpOption(const char*) { return false; }

bool IsInvalidName(const std::string&) { return false; }

int main(int argc, char** argv) { return ReplayMain(argc, argv); }
