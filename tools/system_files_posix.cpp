// A file is its device and inode number, whatever the names that lead to it.
#include <sys/stat.h>
#include <unistd.h>

#include "tools/system_files.h"

// POSIX streams carry bytes as they are: nothing to change.
void UseBinaryStdio() {}

const char LineEnd[] = "\n";

void WriteText(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

// Names are bytes, which the tool passes on as it got them.
std::filesystem::path PathOf(const std::string& name) { return name; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

const char TemporaryPrefix[] = ".replay-";

bool IsReadOnly(const std::filesystem::path&) { return false; }

bool IsSystemHelpOption(const char*) { return false; }

bool IsInvalidName(const std::string&) { return false; }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool IsSameFile(std::FILE* stream, const std::filesystem::path& path) {
  struct stat open, named;
  if (fstat(fileno(stream), &open) != 0 || stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int main(int argc, char** argv) { return ReplayMain(argc, argv); }
