// The recording fake of the Win32 subset: it records every call, answers as
// the duty of each declaration in platform/win32.h says (a destroyed window's
// handle and device context make later calls fail, as there), and can be told
// to fail one call.
#include "tests/fake/fake_platform.h"

#include <cstring>
#include <deque>

#include "render/surface.h"

namespace fake {

const HMODULE Module = reinterpret_cast<HMODULE>(0x400000);
const HICON Icon = reinterpret_cast<HICON>(0x10011);
const HCURSOR Cursor = reinterpret_cast<HCURSOR>(0x10013);
const HWND Window = reinterpret_cast<HWND>(0x20001);
const HDC DC = reinterpret_cast<HDC>(0x30001);

// A shell that keeps presenting this long has lost its way out of the loop.
constexpr size_t PresentationLimit = 10000;

namespace {

struct State {
  std::vector<Call> calls;
  std::deque<MSG> queue;
  std::string failing;
  std::string className;
  WNDPROC windowProc = nullptr;
  bool windowExists = false;
  bool windowShown = false;
  int idlePollsBeforeQuit = 0;
  int idlePolls = 0;
  LRESULT defaultAnswer = 0;
  std::vector<LitPixels> presentations;
  std::vector<uint32_t> lastFrame;
  BITMAPINFOHEADER lastHeader = {};
};

State& The() {
  static State state;
  return state;
}

void Record(const char* name, std::vector<Arg> args) {
  The().calls.push_back({name, std::move(args)});
}

bool Failing(const char* name) { return The().failing == name; }

// Resource names below 0x10000 are numbers (MAKEINTRESOURCEA), not texts.
Arg NameArg(LPCSTR name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value < 0x10000) return Arg(static_cast<long long>(value));
  return Arg(name);
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Record("WindowProc", {window, message, wParam, lParam});
  return The().windowProc(window, message, wParam, lParam);
}

// Win32 marks the window gone only after WM_DESTROY has been handled, but the
// handle is already useless to the shell from then on.
BOOL Destroy(HWND window) {
  if (window != Window || !The().windowExists) return FALSE;
  SendToWindow(window, WM_DESTROY, 0, 0);
  The().windowExists = false;
  return TRUE;
}

}  // namespace

Arg::Arg(const char* value) {
  if (value == nullptr) return;
  isText = true;
  text = value;
}

Arg::Arg(WNDPROC value) : number(static_cast<long long>(reinterpret_cast<uintptr_t>(value))) {}

bool Arg::operator==(const Arg& other) const {
  if (isText != other.isText) return false;
  return isText ? text == other.text : number == other.number;
}

std::ostream& operator<<(std::ostream& out, const Arg& arg) {
  if (arg.isText) return out << '"' << arg.text << '"';
  if (arg.number < 0 || arg.number > 0xFFFF)
    return out << "0x" << std::hex << arg.number << std::dec;
  return out << arg.number;
}

std::ostream& operator<<(std::ostream& out, const Call& call) {
  out << call.name << '(';
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
  return out << ')';
}

LitPixels LitPixelsOf(const uint32_t* pixels, size_t count) {
  LitPixels lit;
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i] != 0) lit.emplace_back(static_cast<uint32_t>(i), pixels[i]);
  }
  return lit;
}

void Reset() { The() = State(); }
const std::vector<Call>& Calls() { return The().calls; }
void ClearCalls() { The().calls.clear(); }

void QueueMessage(UINT message, WPARAM wParam, LPARAM lParam, HWND window) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  The().queue.push_back(msg);
}

size_t QueuedMessages() { return The().queue.size(); }
void Fail(const std::string& name) { The().failing = name; }
void QuitAfterIdlePolls(int polls) { The().idlePollsBeforeQuit = polls; }
void SetDefaultAnswer(LRESULT answer) { The().defaultAnswer = answer; }
bool WindowExists() { return The().windowExists; }
const std::vector<LitPixels>& Presentations() { return The().presentations; }
const std::vector<uint32_t>& LastFrame() { return The().lastFrame; }
const BITMAPINFOHEADER& LastHeader() { return The().lastHeader; }

}  // namespace fake

using fake::Arg;
using fake::Failing;
using fake::Record;
using fake::The;

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  Record("GetModuleHandleA", {fake::NameArg(lpModuleName)});
  return Failing("GetModuleHandleA") ? nullptr : fake::Module;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  Record("LoadIconA", {hInstance, fake::NameArg(lpIconName)});
  return Failing("LoadIconA") ? nullptr : fake::Icon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  Record("LoadCursorA", {hInstance, fake::NameArg(lpCursorName)});
  return Failing("LoadCursorA") ? nullptr : fake::Cursor;
}

BOOL WINAPI AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu) {
  Record("AdjustWindowRect",
         {lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, dwStyle, bMenu});
  if (Failing("AdjustWindowRect")) return FALSE;
  lpRect->left -= fake::FrameBorder;
  lpRect->top -= fake::FrameBorder + fake::FrameCaption;
  lpRect->right += fake::FrameBorder;
  lpRect->bottom += fake::FrameBorder;
  return TRUE;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* c) {
  Record("RegisterClassA", {c->style, c->lpfnWndProc, c->cbClsExtra, c->cbWndExtra, c->hInstance,
                            c->hIcon, c->hCursor, c->hbrBackground, fake::NameArg(c->lpszMenuName),
                            fake::NameArg(c->lpszClassName)});
  if (Failing("RegisterClassA") || c->lpszClassName == nullptr) return 0;
  The().className = c->lpszClassName;
  The().windowProc = c->lpfnWndProc;
  return fake::ClassAtom;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
  Record("CreateWindowExA",
         {dwExStyle, fake::NameArg(lpClassName), fake::NameArg(lpWindowName), dwStyle, X, Y, nWidth,
          nHeight, hWndParent, hMenu, hInstance, lpParam});
  // As on Win32, a class that was never registered gives no window.
  if (Failing("CreateWindowExA") || The().windowProc == nullptr || lpClassName == nullptr ||
      The().className != lpClassName)
    return nullptr;
  The().windowExists = true;
  The().windowShown = false;
  fake::SendToWindow(fake::Window, WM_CREATE, 0, 0);
  return fake::Window;
}

HDC WINAPI GetDC(HWND hWnd) {
  Record("GetDC", {hWnd});
  if (Failing("GetDC") || hWnd != fake::Window || !The().windowExists) return nullptr;
  return fake::DC;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Record("ShowWindow", {hWnd, nCmdShow});
  if (hWnd != fake::Window || !The().windowExists) return FALSE;
  if (The().windowShown) return TRUE;  // it was visible before, and nothing is sent
  The().windowShown = true;
  fake::SendToWindow(hWnd, WM_SHOWWINDOW, TRUE, 0);
  return FALSE;  // it was hidden before
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  Record("MessageBoxA", {hWnd, lpText, lpCaption, uType});
  return IDOK;  // the user dismissed it
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  Record("StretchDIBits", {hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth,
                           SrcHeight, lpBits, lpbmi, iUsage, rop});
  if (The().presentations.size() >= fake::PresentationLimit)
    throw fake::Stuck("the frame loop kept presenting past the pass limit");
  // What was handed over, read the way the header describes it: the whole
  // surface when the shell passes its own 1280 x 1024 header.
  size_t count = 0;
  if (lpBits != nullptr && lpbmi != nullptr) {
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    long long rows =
        header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    if (header.biBitCount == 32 && header.biWidth > 0 && header.biWidth * rows <= SurfacePixelCount)
      count = static_cast<size_t>(header.biWidth * rows);
    The().lastHeader = header;
  }
  const uint32_t* pixels = static_cast<const uint32_t*>(lpBits);
  The().presentations.push_back(fake::LitPixelsOf(pixels, count));
  The().lastFrame.assign(pixels, pixels + count);
  if (hdc != fake::DC || !The().windowExists) return 0;  // nothing to draw on
  return SrcHeight;
}

void WINAPI Sleep(DWORD dwMilliseconds) { Record("Sleep", {dwMilliseconds}); }

BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  Record("PeekMessageA", {lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg});
  if (The().queue.empty()) {
    if (The().idlePolls < The().idlePollsBeforeQuit) {
      ++The().idlePolls;
      return FALSE;
    }
    fake::QueueMessage(WM_QUIT, 0, 0, nullptr);
  }
  *lpMsg = The().queue.front();
  if (wRemoveMsg != PM_NOREMOVE) The().queue.pop_front();
  return TRUE;
}

BOOL WINAPI GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  Record("GetMessageA", {lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax});
  if (The().queue.empty()) throw fake::Stuck("GetMessageA with nothing queued would block");
  *lpMsg = The().queue.front();
  The().queue.pop_front();
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  Record("TranslateMessage", {lpMsg});
  return FALSE;  // no character messages are made
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  Record("DispatchMessageA", {lpMsg});
  if (lpMsg->hwnd != fake::Window || !The().windowExists) return 0;
  return fake::SendToWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Record("DefWindowProcA", {hWnd, Msg, wParam, lParam});
  if (Msg == WM_CLOSE) {
    fake::Destroy(hWnd);
    return 0;
  }
  return The().defaultAnswer;
}

void WINAPI PostQuitMessage(int nExitCode) {
  Record("PostQuitMessage", {nExitCode});
  fake::QueueMessage(WM_QUIT, static_cast<WPARAM>(nExitCode), 0, nullptr);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  Record("ReleaseDC", {hWnd, hDC});
  return hWnd == fake::Window && hDC == fake::DC && The().windowExists ? 1 : 0;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Record("DestroyWindow", {hWnd});
  return fake::Destroy(hWnd);
}

void WINAPI ExitProcess(UINT uExitCode) {
  Record("ExitProcess", {uExitCode});
  throw fake::Exit{uExitCode};
}
