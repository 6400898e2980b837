// A recording stand-in for the Win32 subset in platform/win32.h, for the shell's
// tests: platform/shared/ over a system whose input is the test's script, with
// every call recorded with its arguments, any one call made to fail, and the
// presented frames kept. The window procedure is called from inside creation,
// showing, destruction and dispatch as the shared layer calls it. ExitProcess
// throws fake::Exit instead of ending.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace fake {

// One recorded argument: a number (integers, handles and other pointers, null
// strings) or a text (a non-null string argument).
struct Arg {
  bool isText = false;
  long long number = 0;
  std::string text;

  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  Arg(T value) : number(static_cast<long long>(value)) {}
  Arg(std::nullptr_t) {}
  Arg(const char* value);
  Arg(WNDPROC value);
  Arg(const void* value) : number(static_cast<long long>(reinterpret_cast<uintptr_t>(value))) {}
  template <typename T>
  Arg(T* value) : Arg(static_cast<const void*>(value)) {}

  bool operator==(const Arg& other) const;
  bool operator!=(const Arg& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Arg& arg);

// One recorded call. Besides the platform's functions the record holds
// "WindowProc" entries: the fake calling the registered window procedure.
struct Call {
  std::string name;
  std::vector<Arg> args;

  bool operator==(const Call& other) const { return name == other.name && args == other.args; }
  bool operator!=(const Call& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Call& call);

// What ExitProcess throws, so a test can see the exit code.
struct Exit {
  UINT code;
};

// Thrown when the shell does something that would hang a real run: GetMessageA
// with nothing queued, or a loop that keeps going past the pass limit.
struct Stuck : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The handles the fake hands out: the window's is the fake system's, the others
// the shared layer's.
extern const HMODULE Module;
extern const HICON Icon;
extern const HCURSOR Cursor;
extern const HWND Window;
extern const HDC DC;

// The fake's frame for AdjustWindowRect: a border of 3 and a caption of 23.
constexpr LONG FrameBorder = 3;
constexpr LONG FrameCaption = 23;

// One presentation: the non-zero pixels of the bits handed over, as
// (index, value) pairs in index order.
using LitPixels = std::vector<std::pair<uint32_t, uint32_t>>;
LitPixels LitPixelsOf(const uint32_t* pixels, size_t count);

// Back to the state of a new process, the shared layer's included: no class,
// no window, empty queue and record.
void Reset();

const std::vector<Call>& Calls();
void ClearCalls();

// Queues a message for the window (or for the thread, with window null) as the
// system's next input; a message for the window goes when the window does.
void QueueMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, HWND window = Window);
size_t QueuedMessages();

// The named call returns its failure value (null, 0 or FALSE) from now on.
void Fail(const std::string& name);

// After this many polls that find the queue empty, the next such poll posts the
// quit message (code 0) and reports it waiting. Default 0: the first empty poll.
void QuitAfterIdlePolls(int polls);

// What DefWindowProcA answers for messages it has no use of its own for.
void SetDefaultAnswer(LRESULT answer);

bool WindowExists();

// Every presentation's lit pixels, the last frame in full, and its header.
const std::vector<LitPixels>& Presentations();
const std::vector<uint32_t>& LastFrame();
const BITMAPINFOHEADER& LastHeader();

}  // namespace fake
