// A file is its device and inode number, whatever the names that lead to it.
#include <sys/stat.h>
#include <unistd.h>

#include "tools/system_files.h"

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool IsSameFile(std::FILE* stream, const std::filesystem::path& path) {
  struct stat open, named;
  if (fstat(fileno(stream), &open) != 0 || stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
