// The shell's expected calls and the one helper that checks them.
#include "tests/shell/shell_test_support.h"

#include <algorithm>
#include <sstream>

#include "render/surface.h"
#include "shell/window.h"
#include "shell/wndproc.h"
#include "tests/support/core_fixture.h"

using fake::Call;

// Builds tables of the platform calls the shell should make and checks them against the record the
// fake keeps. Small builders each give one call; the pass, start-up and shutdown builders string
// calls together in the order they are due, and tests can chain the tables. ExpectCallsAt compares
// the whole record with a table and then empties it, so each check covers the calls since the
// previous one. ShellTest::SetUp puts the fake and the shell's static records back first.
Call Present() {
  return {"StretchDIBits",
          {fake::DC, 0, 0, SurfaceWidth, SurfaceHeight, 0, 0, SurfaceWidth, SurfaceHeight, Surface,
           &SurfaceHeader, DIB_RGB_COLORS, SRCCOPY}};
}
Call Pause() { return {"Sleep", {2}}; }
// PM_NOREMOVE leaves a waiting message in the queue, so a pass that finds one needs Retrieve after
// Poll to take it out.
Call Poll() { return {"PeekMessageA", {&MessageRecord, nullptr, 0, 0, PM_NOREMOVE}}; }
Call Retrieve() { return {"GetMessageA", {&MessageRecord, nullptr, 0, 0}}; }
Call Translate() { return {"TranslateMessage", {&MessageRecord}}; }
Call Dispatch() { return {"DispatchMessageA", {&MessageRecord}}; }
Call ToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  return {"WindowProc", {fake::Window, message, wParam, lParam}};
}
Call ToDefault(UINT message, WPARAM wParam, LPARAM lParam) {
  return {"DefWindowProcA", {fake::Window, message, wParam, lParam}};
}
Call PostQuit() { return {"PostQuitMessage", {0}}; }

std::vector<Call> IdlePass() { return {Present(), Pause(), Poll()}; }
// GetMessageA returns 0 for WM_QUIT, so neither Translate nor Dispatch follows.
std::vector<Call> QuitPass() { return {Present(), Pause(), Poll(), Retrieve()}; }
std::vector<Call> MessagePass(const std::vector<Call>& handling) {
  return Join({{Present(), Pause(), Poll(), Retrieve(), Translate(), Dispatch()}, handling});
}
std::vector<Call> MessagePass(UINT message, WPARAM wParam, LPARAM lParam) {
  return MessagePass({ToWindow(message, wParam, lParam), ToDefault(message, wParam, lParam)});
}

// CreateWindowExA sends WM_CREATE before it returns, so that message's two calls stand ahead of
// GetDC; ShowWindow likewise brings in WM_SHOWWINDOW.
std::vector<Call> StartupCalls() {
  return {
      {"GetModuleHandleA", {nullptr}},
      {"LoadIconA", {nullptr, 32512}},
      {"LoadCursorA", {nullptr, 32512}},
      {"AdjustWindowRect", {0, 0, SurfaceWidth, SurfaceHeight, FrameStyle, FALSE}},
      {"RegisterClassA",
       {0, WindowProc, 0, 0, fake::Module, fake::Icon, fake::Cursor, 16, nullptr, ClassName}},
      {"CreateWindowExA",
       {0, ClassName, WindowTitle, WindowStyle, 0, 0, FrameWidth, FrameHeight, nullptr, nullptr,
        nullptr, nullptr}},
      ToWindow(WM_CREATE),
      ToDefault(WM_CREATE),
      {"GetDC", {fake::Window}},
      {"ShowWindow", {fake::Window, SW_SHOW}},
      ToWindow(WM_SHOWWINDOW, TRUE),
      ToDefault(WM_SHOWWINDOW, TRUE),
  };
}

// DestroyWindow is expected even when the window is already gone; only the calls it sets off
// differ, so the table has five entries with the window there and three without.
std::vector<Call> ShutdownCalls(UINT exitCode, bool windowStillThere) {
  std::vector<Call> calls = {{"ReleaseDC", {fake::Window, fake::DC}},
                             {"DestroyWindow", {fake::Window}}};
  // Destroying a window that is still there sends it WM_DESTROY, which posts
  // the quit message once more; it is never retrieved.
  if (windowStillThere) calls.insert(calls.end(), {ToWindow(WM_DESTROY), PostQuit()});
  calls.push_back({"ExitProcess", {exitCode}});
  return calls;
}

std::vector<Call> Join(std::initializer_list<std::vector<Call>> parts) {
  std::vector<Call> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

void ExpectCallsAt(const char* file, int line, const std::vector<Call>& expected) {
  const std::vector<Call>& actual = fake::Calls();
  size_t common = std::min(actual.size(), expected.size());
  // Stopping at the shorter length keeps both iterators in range. If five calls are recorded,
  // seven expected and the first five match, first is 5, equal to common, and only the size test
  // catches the difference.
  size_t first = std::mismatch(actual.begin(), actual.begin() + common, expected.begin()).first -
                 actual.begin();
  if (first < common || actual.size() != expected.size()) {
    std::ostringstream report;
    report << "calls differ at #" << first << " of " << actual.size() << " recorded, "
           << expected.size() << " expected\n";
    report << "  expected: ";
    if (first < expected.size())
      report << expected[first];
    else
      report << "(no more calls)";
    report << "\n  recorded: ";
    if (first < actual.size())
      report << actual[first];
    else
      report << "(no more calls)";
    report << "\n  recorded before it:";
    // The test against 3 keeps the unsigned subtraction from wrapping: first = 2 starts at 0,
    // first = 5 at 2.
    for (size_t i = first > 3 ? first - 3 : 0; i < first; ++i) report << "\n    " << actual[i];
    ADD_FAILURE_AT(file, line) << report.str();
  }
  // Cleared after a mismatch too, so the next check does not report the same calls again.
  fake::ClearCalls();
}

fake::LitPixels LitSurface() { return fake::LitPixelsOf(Surface, SurfacePixelCount); }

// Must stand being called repeatedly within one test: the start-up test for tolerated failures
// calls it before each failing step.
void ShellTest::SetUp() {
  fake::Reset();
  // Start-up fills these; the rest of WindowClass is set at load and never changes.
  WindowClass.hInstance = nullptr;
  WindowClass.hIcon = nullptr;
  WindowClass.hCursor = nullptr;
  MainWindow = nullptr;
  WindowDC = nullptr;
  MessageRecord = MSG();
  SurfaceHeader = SurfaceHeaderRecord();
  ResetCoreState();  // the surface, the editor and ControlPoints
}

void ShellTest::TearDown() { fake::Reset(); }
