// A file is its device and inode number, whatever the names that lead to it.
#include <sys/stat.h>
#include <unistd.h>

#include "tools/system_files.h"

// POSIX streams carry bytes as they are: nothing to change.
void UseBinaryStdio() {}

const char LineEnd[] = "\n";

bool IsSystemHelpOption(const char*) { return false; }

bool IsInvalidName(const char*) { return false; }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool IsSameFile(std::FILE* stream, const char* path) {
  struct stat open, named;
  if (fstat(fileno(stream), &open) != 0 || stat(path, &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
