// The duties platform/win32.h gives each call, as one table run against every
// implementation of the subset that can run here: Win32 itself (under Wine, the
// reference), the fake, the X11 layer, the web layer and the shared code with a
// scripted event source. Each row makes what it needs (a window of the
// registered class, input) and checks one duty with exact values. Where an
// implementation does not hold a duty on purpose, the table gives the word
// that says how; a row marked so that holds after all is a fault too. Prints
// one line a row and exits 1 when a row failed.
#include "tests/contract/contract.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/surface.h"

namespace {

constexpr char ClassName[] = "Bezier";
constexpr int Width = SurfaceWidth;
constexpr int Height = SurfaceHeight;
constexpr LRESULT KeyAnswer = 77;  // the procedure's answer to WM_KEYDOWN, to tell it apart

// What the procedure saw, and what GetDC answered inside WM_DESTROY.
std::vector<UINT> Seen;
bool DCInsideDestroy;

LRESULT CALLBACK RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Seen.push_back(message);
  if (message == WM_DESTROY) {
    HDC dc = GetDC(hwnd);
    DCInsideDestroy = dc != nullptr;
    if (dc) ReleaseDC(hwnd, dc);
    return 0;
  }
  if (message == WM_KEYDOWN) return KeyAnswer;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool Saw(UINT message) {
  for (UINT seen : Seen)
    if (seen == message) return true;
  return false;
}

HWND OpenWindow() {
  RECT frame = {0, 0, Width, Height};
  AdjustWindowRect(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE);
  return CreateWindowExA(0, ClassName, "contract", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

int Present(HDC dc) {
  return StretchDIBits(dc, 0, 0, Width, Height, 0, 0, Width, Height, Surface,
                       reinterpret_cast<const BITMAPINFO*>(&SurfaceHeader), DIB_RGB_COLORS,
                       SRCCOPY);
}

// Takes every message waiting (the system's own after showing, paints among
// them), so that the rows after it start from an empty queue.
void Drain() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); ++i) {
    if (message.message == WM_QUIT) return;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) return;
    DispatchMessageA(&message);
  }
}

// A window shown and with its device context, every waiting message taken.
struct Shown {
  HWND window = nullptr;
  HDC dc = nullptr;
};

Shown OpenShownWindow() {
  Shown shown;
  shown.window = OpenWindow();
  if (!shown.window) return shown;
  ShowWindow(shown.window, SW_SHOW);
  shown.dc = GetDC(shown.window);
  Present(shown.dc);
  Drain();
  return shown;
}

void Close(const Shown& shown) {
  ReleaseDC(shown.window, shown.dc);
  DestroyWindow(shown.window);
}

LPARAM Packed(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | x); }

// Each row answers "" when the duty holds, or what it saw instead.
using Check = std::string (*)();

std::string Expected(const char* what, long long got) {
  return std::string(what) + ", got " + std::to_string(got);
}

std::string ModuleHandle() {
  return GetModuleHandleA(nullptr) ? "" : "GetModuleHandleA(null) answered null";
}

std::string StockIconAndArrow() {
  if (!LoadIconA(nullptr, IDI_APPLICATION)) return "LoadIconA(IDI_APPLICATION) answered null";
  if (!LoadCursorA(nullptr, IDC_ARROW)) return "LoadCursorA(IDC_ARROW) answered null";
  return "";
}

std::string FrameHoldsTheClientArea() {
  RECT frame = {0, 0, Width, Height};
  if (!AdjustWindowRect(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE))
    return "AdjustWindowRect answered FALSE";
  if (frame.left > 0 || frame.top > 0 || frame.right < Width || frame.bottom < Height)
    return "the outer rectangle leaves out part of the client area";
  return "";
}

std::string NoWindowOfAnUnknownClass() {
  HWND window = CreateWindowExA(0, "NoSuchClass", "contract", WS_CAPTION, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return "";
  DestroyWindow(window);
  return "a window of a class never registered";
}

std::string CreationSendsCreate() {
  Seen.clear();
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  std::string fault = Saw(WM_CREATE) ? "" : "no WM_CREATE from inside CreateWindowExA";
  DestroyWindow(window);
  return fault;
}

std::string ShowingSendsShowWindowOnce() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  Seen.clear();
  std::string fault;
  BOOL first = ShowWindow(window, SW_SHOW);
  if (first != FALSE) fault = Expected("the first ShowWindow answers FALSE (was hidden)", first);
  if (fault.empty() && !Saw(WM_SHOWWINDOW)) fault = "no WM_SHOWWINDOW from inside ShowWindow";
  Seen.clear();
  BOOL second = ShowWindow(window, SW_SHOW);
  if (fault.empty() && second == FALSE) fault = "the second ShowWindow answers FALSE (was visible)";
  if (fault.empty() && Saw(WM_SHOWWINDOW)) fault = "WM_SHOWWINDOW again for a visible window";
  DestroyWindow(window);
  return fault;
}

std::string PresentationAnswersItsRows() {
  Shown shown = OpenShownWindow();
  if (!shown.dc) return "no window or device context";
  int rows = Present(shown.dc);
  Close(shown);
  return rows == Height ? "" : Expected("StretchDIBits answers 1024 rows", rows);
}

std::string EmptyPeekAnswersFalse() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  MSG message = {};
  BOOL waiting = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  Close(shown);
  return waiting == FALSE ? ""
                          : Expected("PeekMessageA with nothing queued answers FALSE", waiting);
}

std::string PeekLeavesTheMessage() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  DeliverButton(shown.window, true, 10, 20);
  MSG first = {}, second = {}, got = {};
  std::string fault;
  if (!PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE) ||
      !PeekMessageA(&second, nullptr, 0, 0, PM_NOREMOVE))
    fault = "no message waiting after a press";
  else if (first.message != WM_LBUTTONDOWN || second.message != WM_LBUTTONDOWN)
    fault = Expected("two peeks see the press", second.message);
  else if (GetMessageA(&got, nullptr, 0, 0) != TRUE || got.message != WM_LBUTTONDOWN ||
           got.lParam != Packed(10, 20) || got.hwnd != shown.window)
    fault = Expected("GetMessageA then takes the press at (10, 20)", got.message);
  DeliverButton(shown.window, false, 10, 20);  // a mouse lets go again
  Close(shown);
  return fault;
}

std::string QuitComesAfterWhatIsQueued() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  DeliverButton(shown.window, true, 10, 20);
  DeliverButton(shown.window, false, 30, 40);
  PostQuitMessage(7);
  std::vector<MSG> buttons;
  MSG message = {};
  BOOL got;
  for (int i = 0; i < 100 && (got = GetMessageA(&message, nullptr, 0, 0)) == TRUE; ++i) {
    if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
      buttons.push_back(message);
    DispatchMessageA(&message);
  }
  std::string fault;
  if (got != FALSE || message.message != WM_QUIT || message.wParam != 7)
    fault = Expected("GetMessageA answers 0 for the quit message with its code 7", got);
  else if (buttons.size() != 2 || buttons[0].message != WM_LBUTTONDOWN ||
           buttons[0].lParam != Packed(10, 20) || buttons[1].message != WM_LBUTTONUP ||
           buttons[1].lParam != Packed(30, 40))
    fault = Expected("the press and the release come first, in order", long(buttons.size()));
  Close(shown);
  return fault;
}

std::string DispatchAnswersTheProcedure() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  MSG message = {window, WM_KEYDOWN, VK_UP, 1, 0, {0, 0}};
  LRESULT answer = DispatchMessageA(&message);
  DestroyWindow(window);
  return answer == KeyAnswer ? "" : Expected("DispatchMessageA answers the procedure's 77", answer);
}

std::string CloseDestroys() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  Seen.clear();
  DefWindowProcA(window, WM_CLOSE, 0, 0);
  if (!Saw(WM_DESTROY)) return "no WM_DESTROY from inside DefWindowProcA(WM_CLOSE)";
  return DestroyWindow(window) == FALSE ? "" : "the window outlived DefWindowProcA(WM_CLOSE)";
}

std::string DestroyTwice() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  Seen.clear();
  BOOL first = DestroyWindow(window);
  if (first == FALSE) return "the first DestroyWindow answered FALSE";
  if (!Saw(WM_DESTROY)) return "no WM_DESTROY from inside DestroyWindow";
  BOOL second = DestroyWindow(window);
  return second == FALSE ? "" : Expected("the second DestroyWindow answers FALSE", second);
}

std::string SecondWindow() {
  HWND first = OpenWindow();
  if (!first) return "CreateWindowExA answered null";
  HWND second = OpenWindow();
  std::string fault;
  if (!second)
    fault = "a second window of the class is null";
  else if (second == first)
    fault = "the second window has the first one's handle";
  if (second && second != first) DestroyWindow(second);
  DestroyWindow(first);
  return fault;
}

std::string AliveInsideDestroy() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  DCInsideDestroy = false;
  DestroyWindow(window);
  return DCInsideDestroy ? "" : "GetDC inside WM_DESTROY answered null: the window was gone";
}

std::string GoneWindowRefuses() {
  Shown shown = OpenShownWindow();
  if (!shown.dc) return "no window or device context";
  DestroyWindow(shown.window);
  int rows = Present(shown.dc);
  if (rows != 0) return Expected("StretchDIBits after destruction answers 0", rows);
  int released = ReleaseDC(shown.window, shown.dc);
  if (released != 0) return Expected("ReleaseDC after destruction answers 0", released);
  if (GetDC(shown.window) != nullptr) return "GetDC after destruction answered a device context";
  return ReleaseDC(nullptr, nullptr) == 0 ? "" : "ReleaseDC(null, null) answered 1";
}

struct Row {
  const char* name;
  Check check;
};

const Row Rows[] = {
    {"GetModuleHandleA(null) is this program's module", ModuleHandle},
    {"LoadIconA and LoadCursorA give the stock icon and arrow", StockIconAndArrow},
    {"AdjustWindowRect's outer rectangle holds the client area", FrameHoldsTheClientArea},
    {"CreateWindowExA of a class never registered is null", NoWindowOfAnUnknownClass},
    {"CreateWindowExA sends WM_CREATE from inside", CreationSendsCreate},
    {"ShowWindow sends WM_SHOWWINDOW once, then answers it was visible",
     ShowingSendsShowWindowOnce},
    {"StretchDIBits of the whole surface answers its 1024 rows", PresentationAnswersItsRows},
    {"PeekMessageA with nothing queued answers FALSE at once", EmptyPeekAnswersFalse},
    {"PeekMessageA with PM_NOREMOVE leaves the message queued", PeekLeavesTheMessage},
    {"GetMessageA answers 0 for the quit message after what is queued", QuitComesAfterWhatIsQueued},
    {"DispatchMessageA answers what the procedure answers", DispatchAnswersTheProcedure},
    {"DefWindowProcA destroys the window on WM_CLOSE", CloseDestroys},
    {"DestroyWindow sends WM_DESTROY, and answers FALSE the second time", DestroyTwice},
    {"the window is still alive inside WM_DESTROY", AliveInsideDestroy},
    {"CreateWindowExA makes a second window beside the first", SecondWindow},
    {"StretchDIBits, ReleaseDC and GetDC refuse a window that is gone", GoneWindowRefuses},
};

// The duties an implementation does not hold, on purpose, with the word that
// says how: ours keep one window, which is all the program makes (win32.h).
struct Departure {
  const char* implementation;
  const char* row;
  const char* word;
};

const Departure Departures[] = {
    {"fake", "CreateWindowExA makes a second window beside the first", "one-window"},
    {"x11", "CreateWindowExA makes a second window beside the first", "one-window"},
    {"wayland", "CreateWindowExA makes a second window beside the first", "one-window"},
    {"web", "CreateWindowExA makes a second window beside the first", "one-window"},
    {"shared", "CreateWindowExA makes a second window beside the first", "one-window"},
};

const char* DepartureOf(const char* row) {
  for (const Departure& departure : Departures)
    if (strcmp(departure.implementation, ImplementationName()) == 0 &&
        strcmp(departure.row, row) == 0)
      return departure.word;
  return nullptr;
}

}  // namespace

int RunContract() {
  PrepareImplementation();
  FillSurfaceHeader();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = ClassName;
  if (RegisterClassA(&windowClass) == 0) {
    printf("%s: RegisterClassA failed\n", ImplementationName());
    return 1;
  }
  int failed = 0;
  for (const Row& row : Rows) {
    const std::string fault = row.check();
    const char* word = DepartureOf(row.name);
    if (word && !fault.empty()) {
      printf("%s: %s: %s (%s)\n", ImplementationName(), row.name, word, fault.c_str());
    } else if (word) {
      printf("%s: %s: FAILED: holds, though the table says %s\n", ImplementationName(), row.name,
             word);
      ++failed;
    } else if (fault.empty()) {
      printf("%s: %s: held\n", ImplementationName(), row.name);
    } else {
      printf("%s: %s: FAILED: %s\n", ImplementationName(), row.name, fault.c_str());
      ++failed;
    }
  }
  printf("%s: %d of %d rows failed\n", ImplementationName(), failed,
         static_cast<int>(sizeof Rows / sizeof Rows[0]));
  fflush(stdout);
  return failed == 0 ? 0 : 1;
}
