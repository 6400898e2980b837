// Windows names a file by its volume's serial number and its id on the volume
// (GetFileInformationByHandleEx, FileIdInfo, from Windows 8 on; before that the
// question finds no answer and nothing is refused). A console is a character
// device that answers GetConsoleMode: NUL is a character device too, and no
// console.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>

#include <cstring>

#include "tools/system_files.h"

// Windows opens the standard streams in text mode: CR LF on output, and a
// Ctrl-Z byte ends the input. Binary mode gives both builds the same bytes;
// the tool then ends its lines of text in CR LF itself, on both streams.
void UseBinaryStdio() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

const char LineEnd[] = "\r\n";

bool IsSystemHelpOption(const char* argument) { return std::strcmp(argument, "/?") == 0; }

// Asked of the system itself: opening the name for no access at all tells a
// name it refuses (ERROR_INVALID_NAME) from one that is merely not there.
bool IsInvalidName(const char* path) {
  const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_INVALID_NAME;
}

static HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool IsTerminal(std::FILE* stream) {
  const HANDLE handle = HandleOf(stream);
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
         GetConsoleMode(handle, &mode) != 0;
}

static bool IdentityOf(HANDLE handle, FILE_ID_INFO& info) {
  return handle != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info) != 0;
}

bool IsSameFile(std::FILE* stream, const char* path) {
  FILE_ID_INFO open, named;
  if (!IdentityOf(HandleOf(stream), open)) return false;
  // Opened for no access at all, only to be asked which file it is; folders
  // need the backup flag to be opened.
  const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = IdentityOf(file, named);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!known || std::memcmp(&open.FileId, &named.FileId, sizeof open.FileId) != 0) return false;
  // Wine gives a standard handle that it took over from Unix the right file
  // id but a volume serial number of 0: there the ids alone must do.
  return open.VolumeSerialNumber == named.VolumeSerialNumber || open.VolumeSerialNumber == 0 ||
         named.VolumeSerialNumber == 0;
}
