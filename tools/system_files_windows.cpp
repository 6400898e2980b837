// Windows names every file in UTF-16: the tool takes its arguments through
// wmain and opens, checks and replaces files with the W functions, since the
// A functions would turn a name outside the ANSI code page into another one by
// "best fit" (εα.png into ea.png) and write over that file.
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
#include <vector>

#include "tools/system_files.h"

static std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

static std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);  // the terminating NUL
  return utf8;
}

// Linked with -municode, so that the arguments come as typed.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return ReplayMain(argc, pointers.data());
}

// Windows opens the standard streams in text mode: CR LF on output, and a
// Ctrl-Z byte ends the input. Binary mode gives both builds the same bytes;
// the tool then ends its lines of text in CR LF itself, on both streams.
void UseBinaryStdio() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

const char LineEnd[] = "\r\n";

static HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// A console shows UTF-16 whatever its code page; a file or a pipe gets UTF-8.
void WriteText(std::FILE* stream, const std::string& text) {
  if (!IsTerminal(stream)) {
    std::fputs(text.c_str(), stream);
    return;
  }
  std::fflush(stream);
  const std::wstring wide = Wide(text);
  DWORD written;
  WriteConsoleW(HandleOf(stream), wide.data(), DWORD(wide.size()), &written, nullptr);
}

std::filesystem::path PathOf(const std::string& name) { return Wide(name); }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return _wfopen(path.c_str(), Wide(mode).c_str());
}

const char TemporaryPrefix[] = "replay-";

bool IsReadOnly(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsSystemHelpOption(const char* argument) { return std::strcmp(argument, "/?") == 0; }

static bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (with ¹, ² and ³ too), and
// the console's own two names: Windows opens the device for such a name in any
// folder, with any extension, blanks before it and in any case.
static bool IsDeviceName(const std::wstring& part) {
  std::wstring stem = part.substr(0, part.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem)
    if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    if (stem == device) return true;
  if (stem.size() != 4 || (stem.compare(0, 3, L"COM") != 0 && stem.compare(0, 3, L"LPT") != 0))
    return false;
  const wchar_t n = stem[3];
  return (n >= L'0' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
}

bool IsInvalidName(const std::string& name) {
  const std::wstring wide = Wide(name);
  // A drive letter's colon is the one a name may hold; any other names a
  // stream of another file (pic:1.png is a hidden part of pic).
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const bool driveLetter =
        i == 1 && ((wide[0] >= L'A' && wide[0] <= L'Z') || (wide[0] >= L'a' && wide[0] <= L'z'));
    if (wide[i] == L':' && !driveLetter) return true;
  }
  // Windows drops a dot or a blank that ends a part of the path: pic.png.
  // would write pic.png.
  std::size_t start = 0;
  std::wstring part;
  while (start <= wide.size()) {
    std::size_t end = start;
    while (end < wide.size() && !IsSeparator(wide[end])) ++end;
    part = wide.substr(start, end - start);
    if (!part.empty() && part != L"." && part != L".." &&
        (part.back() == L'.' || part.back() == L' '))
      return true;
    start = end + 1;
  }
  if (IsDeviceName(part)) return true;
  // The rest is asked of the system itself: opening the name for no access at
  // all tells a name it refuses (ERROR_INVALID_NAME) from one that is merely
  // not there.
  const HANDLE file =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_INVALID_NAME;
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

bool IsSameFile(std::FILE* stream, const std::filesystem::path& path) {
  FILE_ID_INFO open, named;
  if (!IdentityOf(HandleOf(stream), open)) return false;
  // Opened for no access at all, only to be asked which file it is; folders
  // need the backup flag to be opened.
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool known = IdentityOf(file, named);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!known || std::memcmp(&open.FileId, &named.FileId, sizeof open.FileId) != 0) return false;
  // Wine gives a standard handle that it took over from Unix the right file
  // id but a volume serial number of 0: there the ids alone must do.
  return open.VolumeSerialNumber == named.VolumeSerialNumber || open.VolumeSerialNumber == 0 ||
         named.VolumeSerialNumber == 0;
}
