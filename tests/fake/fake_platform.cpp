// The recording fake of the Win32 subset: a system under platform/shared/
// (the fake's own build of it, with tests/fake/shared_names.h read ahead) and
// a thin wrapper at each Win32 name, which records the call, applies a
// planted failure and forwards to the shared implementation. So the window's
// rules the shell's tests see are the layers' own. The system's window is the
// fake's handle, its input the test's script, and its presentation keeps
// what it was handed.
#include "tests/fake/fake_platform.h"

#include <deque>

#include "platform/shared/layer.h"
#include "render/surface.h"

namespace fake {

const HWND Window = reinterpret_cast<HWND>(0x20001);

// A shell that keeps presenting this long has lost its way out of the loop.
constexpr size_t PresentationLimit = 10000;

namespace {

struct FakeState {
  std::vector<Call> calls;
  std::deque<MSG> script;  // the system's input, in order
  std::string failing;
  WNDPROC windowProc = nullptr;  // the class's procedure, behind the recording one
  int idlePollsBeforeQuit = 0;
  int idlePolls = 0;
  LRESULT defaultAnswer = 0;
  std::vector<LitPixels> presentations;
  std::vector<uint32_t> lastFrame;
  BITMAPINFOHEADER lastHeader = {};
};

FakeState State;

void Record(const char* name, std::vector<Arg> args) {
  State.calls.push_back({name, std::move(args)});
}

bool Failing(const char* name) { return State.failing == name; }

// Resource names below 0x10000 are numbers (MAKEINTRESOURCEA), not texts.
Arg NameArg(LPCSTR name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value < 0x10000) return Arg(static_cast<long long>(value));
  return Arg(name);
}
template <typename T>
Arg ToArg(T value) {
  return Arg(value);
}
Arg ToArg(LPCSTR name) { return NameArg(name); }

// Records the call; the planted failure answers null, 0 or FALSE; otherwise
// the shared implementation answers.
template <typename Answer, typename... Params, typename... Args>
Answer Forward(const char* name, Answer (*shared)(Params...), Args... args) {
  Record(name, {ToArg(args)...});
  if (Failing(name)) return Answer();
  return shared(args...);
}

// The class's procedure as the shared layer calls it: recorded, then called.
LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Record("WindowProc", {window, message, wParam, lParam});
  return State.windowProc(window, message, wParam, lParam);
}

// The system under the shared layer.
HWND OpenWindow(const char*, int, int, int, int) { return Window; }
void ShowNothing() {}
// The window's input goes with it, as on Win32; messages for the thread stay.
void DropWindowInput() {
  std::deque<MSG> kept;
  for (const MSG& message : State.script)
    if (message.hwnd != Window) kept.push_back(message);
  State.script.swap(kept);
}
bool Prepared() { return true; }
void PresentNothing(const SurfaceArea&) {}  // StretchDIBits kept what it was handed
bool TakeScripted(MSG* message) {
  if (State.script.empty()) return false;
  *message = State.script.front();
  State.script.pop_front();
  return true;
}
bool WouldBlock() { throw Stuck("GetMessageA with nothing queued would block"); }
void NoBox(const char*, const char*) {}  // MessageBoxA is recorded
void NoPause(DWORD) {}
void NothingToLetGo() {}

const System FakeSystem = {OpenWindow,   ShowNothing, DropWindowInput, Prepared, PresentNothing,
                           TakeScripted, WouldBlock,  NoBox,           NoPause,  NothingToLetGo};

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

void Reset() {
  State = FakeState();
  ForgetClass();
  EndLiveWindow();
  ForgetMessages();
  ForgetPresentations();
}
const std::vector<Call>& Calls() { return State.calls; }
void ClearCalls() { State.calls.clear(); }

void QueueMessage(UINT message, WPARAM wParam, LPARAM lParam, HWND window) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  State.script.push_back(msg);
}

size_t QueuedMessages() { return State.script.size() + WaitingMessages(); }
void Fail(const std::string& name) { State.failing = name; }
void QuitAfterIdlePolls(int polls) { State.idlePollsBeforeQuit = polls; }
void SetDefaultAnswer(LRESULT answer) { State.defaultAnswer = answer; }
bool WindowExists() { return LiveWindowHandle() != nullptr; }
const std::vector<LitPixels>& Presentations() { return State.presentations; }
const std::vector<uint32_t>& LastFrame() { return State.lastFrame; }
const BITMAPINFOHEADER& LastHeader() { return State.lastHeader; }

}  // namespace fake

const System& PickSystem() { return fake::FakeSystem; }

using fake::Forward;
using fake::Record;
using fake::State;

// One wrapper a call: the shared implementation's name, then the Win32 name
// recording and forwarding to it. Where a shell test must see what Win32
// answers and our layers do not, the wrapper says so in one line.
decltype(GetModuleHandleA) SharedGetModuleHandleA;
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  return Forward("GetModuleHandleA", SharedGetModuleHandleA, lpModuleName);
}

decltype(LoadIconA) SharedLoadIconA;
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  return Forward("LoadIconA", SharedLoadIconA, hInstance, lpIconName);
}

decltype(LoadCursorA) SharedLoadCursorA;
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  return Forward("LoadCursorA", SharedLoadCursorA, hInstance, lpCursorName);
}

decltype(AdjustWindowRect) SharedAdjustWindowRect;
BOOL WINAPI AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu) {
  Record("AdjustWindowRect",
         {lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, dwStyle, bMenu});
  if (fake::Failing("AdjustWindowRect") || !SharedAdjustWindowRect(lpRect, dwStyle, bMenu))
    return FALSE;
  // Override: Win32's frame, where our layers add none (the frame is the system's).
  *lpRect = {lpRect->left - fake::FrameBorder, lpRect->top - fake::FrameBorder - fake::FrameCaption,
             lpRect->right + fake::FrameBorder, lpRect->bottom + fake::FrameBorder};
  return TRUE;
}

decltype(RegisterClassA) SharedRegisterClassA;
ATOM WINAPI RegisterClassA(const WNDCLASSA* c) {
  Record("RegisterClassA", {c->style, c->lpfnWndProc, c->cbClsExtra, c->cbWndExtra, c->hInstance,
                            c->hIcon, c->hCursor, c->hbrBackground, fake::NameArg(c->lpszMenuName),
                            fake::NameArg(c->lpszClassName)});
  if (fake::Failing("RegisterClassA")) return 0;
  // The class the shared layer keeps calls the procedure through the recording one.
  WNDCLASSA recorded = *c;
  recorded.lpfnWndProc = c->lpfnWndProc ? fake::RecordingProcedure : nullptr;
  const ATOM atom = SharedRegisterClassA(&recorded);
  if (atom) State.windowProc = c->lpfnWndProc;
  return atom;
}

decltype(CreateWindowExA) SharedCreateWindowExA;
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
  return Forward("CreateWindowExA", SharedCreateWindowExA, dwExStyle, lpClassName, lpWindowName,
                 dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
}

decltype(GetDC) SharedGetDC;
HDC WINAPI GetDC(HWND hWnd) { return Forward("GetDC", SharedGetDC, hWnd); }

decltype(ShowWindow) SharedShowWindow;
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return Forward("ShowWindow", SharedShowWindow, hWnd, nCmdShow);
}

decltype(MessageBoxA) SharedMessageBoxA;
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return Forward("MessageBoxA", SharedMessageBoxA, hWnd, lpText, lpCaption, uType);
}

decltype(StretchDIBits) SharedStretchDIBits;
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (State.presentations.size() >= fake::PresentationLimit)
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
    State.lastHeader = header;
  }
  const uint32_t* pixels = static_cast<const uint32_t*>(lpBits);
  State.presentations.push_back(fake::LitPixelsOf(pixels, count));
  State.lastFrame.assign(pixels, pixels + count);
  return Forward("StretchDIBits", SharedStretchDIBits, hdc, xDest, yDest, DestWidth, DestHeight,
                 xSrc, ySrc, SrcWidth, SrcHeight, lpBits, lpbmi, iUsage, rop);
}

decltype(Sleep) SharedSleep;
void WINAPI Sleep(DWORD dwMilliseconds) { Forward("Sleep", SharedSleep, dwMilliseconds); }

decltype(PostQuitMessage) SharedPostQuitMessage;
void WINAPI PostQuitMessage(int nExitCode) {
  Forward("PostQuitMessage", SharedPostQuitMessage, nExitCode);
}

decltype(PeekMessageA) SharedPeekMessageA;
BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  BOOL found = Forward("PeekMessageA", SharedPeekMessageA, lpMsg, hWnd, wMsgFilterMin,
                       wMsgFilterMax, wRemoveMsg);
  if (found || fake::Failing("PeekMessageA")) return found;
  // Override: a shell at rest is told to quit, once it has polled that often.
  if (State.idlePolls++ < State.idlePollsBeforeQuit) return FALSE;
  SharedPostQuitMessage(0);
  return SharedPeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

decltype(GetMessageA) SharedGetMessageA;
BOOL WINAPI GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  return Forward("GetMessageA", SharedGetMessageA, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

decltype(TranslateMessage) SharedTranslateMessage;
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  return Forward("TranslateMessage", SharedTranslateMessage, lpMsg);
}

decltype(DispatchMessageA) SharedDispatchMessageA;
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  return Forward("DispatchMessageA", SharedDispatchMessageA, lpMsg);
}

decltype(DefWindowProcA) SharedDefWindowProcA;
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = Forward("DefWindowProcA", SharedDefWindowProcA, hWnd, Msg, wParam, lParam);
  // Override: what a test chose, so it sees the default processing's answer handed back.
  return Msg == WM_CLOSE ? answer : State.defaultAnswer;
}

decltype(ReleaseDC) SharedReleaseDC;
int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  return Forward("ReleaseDC", SharedReleaseDC, hWnd, hDC);
}

decltype(DestroyWindow) SharedDestroyWindow;
BOOL WINAPI DestroyWindow(HWND hWnd) { return Forward("DestroyWindow", SharedDestroyWindow, hWnd); }

// Override: the test process goes on; fake::Exit carries the code to the test.
void WINAPI ExitProcess(UINT uExitCode) {
  Record("ExitProcess", {uExitCode});
  throw fake::Exit{uExitCode};
}

// The handles the shared layer hands out, for the tests' expected calls.
namespace fake {
const HMODULE Module = SharedGetModuleHandleA(nullptr);
const HICON Icon = SharedLoadIconA(nullptr, IDI_APPLICATION);
const HCURSOR Cursor = SharedLoadCursorA(nullptr, IDC_ARROW);
const HDC DC = DCHandle();
}  // namespace fake
