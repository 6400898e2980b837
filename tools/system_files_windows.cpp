// Windows names a file by its volume's serial number and its index on the
// volume (GetFileInformationByHandle). A console is a character device that
// answers GetConsoleMode: NUL is a character device too, and no console.
#include <windows.h>
// After windows.h, which it needs.
#include <io.h>

#include "tools/system_files.h"

static HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool IsTerminal(std::FILE* stream) {
  const HANDLE handle = HandleOf(stream);
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(handle, &mode) != 0;
}

static bool IdentityOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0;
}

bool IsSameFile(std::FILE* stream, const char* path) {
  BY_HANDLE_FILE_INFORMATION open, named;
  if (!IdentityOf(HandleOf(stream), open)) return false;
  // Opened for no access at all, only to be asked who it is; folders need the
  // backup flag to be opened.
  const HANDLE file =
      CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = IdentityOf(file, named);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}
