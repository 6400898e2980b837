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
#include "shell/window.h"  // the program's class name and styles
#include "tests/support/packed_position.h"

namespace {

// The client area the rows ask for is the surface itself, so a presentation that shows everything
// answers exactly Height.
constexpr int Width = SurfaceWidth;
constexpr int Height = SurfaceHeight;
constexpr LRESULT KeyAnswer = 77;  // the procedure's answer to WM_KEYDOWN, to tell it apart

// Declared ahead because RecordingProcedure, which stands before the definition, presents from
// inside WM_DESTROY.
int Present(HDC dc);

// What the procedure saw, and what GetDC answered inside WM_DESTROY; what a
// row asks it to do there: present through a device context, destroy the
// window again.
std::vector<UINT> Seen;
// The procedure is called by the platform and takes no argument from a row, so rows and procedure
// talk through these globals. They outlive a row: whoever reads one has to reset it before the
// call under test, since every destroyed window overwrites DCInsideDestroy.
bool DCInsideDestroy;
HDC PresentInsideDestroy;
int RowsInsideDestroy;
bool KeptInsideDestroy;
bool DestroyAgainInsideDestroy;
BOOL DestroyedInsideDestroy;

// The message is recorded before anything else, so one sent from inside a nested call comes later
// in Seen than the one that led to it. WM_DESTROY is answered without posting a quit message,
// unlike the program's own procedure: rows destroy windows all the time, and a quit message left
// behind would end the retrievals of the rows after them.
LRESULT CALLBACK RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Seen.push_back(message);
  if (message == WM_DESTROY) {
    if (PresentInsideDestroy) {
      RowsInsideDestroy = Present(PresentInsideDestroy);
      // Asked after the presentation and while WM_DESTROY is still being handled; once the
      // procedure returns, the system may let the window go.
      KeptInsideDestroy = SystemHasWindow(hwnd);
    }
    if (DestroyAgainInsideDestroy) {
      DestroyAgainInsideDestroy = false;  // once, so a fault shows as a second WM_DESTROY
      DestroyedInsideDestroy = DestroyWindow(hwnd);
    }
    HDC dc = GetDC(hwnd);
    DCInsideDestroy = dc != nullptr;
    if (dc) ReleaseDC(hwnd, dc);
    return 0;
  }
  if (message == WM_KEYDOWN) return KeyAnswer;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Looks through everything recorded since Seen was last cleared, so a row clears it just before
// the call it examines.
bool Saw(UINT message) {
  for (UINT seen : Seen)
    if (seen == message) return true;
  return false;
}

size_t TimesSeen(UINT message) {
  size_t times = 0;
  for (UINT seen : Seen) times += seen == message;
  return times;
}

// The program's class, as it registers it.
WNDCLASSA ClassRecord() {
  // Zeroed first: what is not set below stays null or 0, so there is no class style, menu or icon.
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = ClassName;
  return windowClass;
}

// Width and height are those of the whole window, frame included, and go to the platform
// unchecked, which WindowOfAnySide needs. The answer may be null; otherwise the caller destroys
// the window.
HWND OpenWindowSized(int width, int height) {
  return CreateWindowExA(0, ClassName, "contract", WindowStyle, 0, 0, width, height, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Sizes the window as Startup does: the frame is computed for FrameStyle and the window created
// with WindowStyle. If the frame reaches from -3 to Width + 3, the window is Width + 6 wide and
// its client area Width. The window is not shown yet.
HWND OpenWindow() {
  RECT frame = {0, 0, Width, Height};
  AdjustWindowRect(&frame, FrameStyle, FALSE);
  return OpenWindowSized(frame.right - frame.left, frame.bottom - frame.top);
}

int Present(HDC dc) { return PresentSurface(dc); }  // the program's own call

// Takes every message waiting (the system's own after showing, paints among
// them), so that the rows after it start from an empty queue.
void Drain() {
  MSG message;
  // The peek comes first because GetMessageA would wait on an empty queue. The limit of 1000 ends
  // the loop even when messages keep coming.
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); ++i) {
    // A quit message is only looked at and stays queued; GetMessageA would take it.
    if (message.message == WM_QUIT) return;
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) return;
    // Dispatching matters for paints: Win32 keeps generating WM_PAINT until the default processing
    // has validated the window.
    DispatchMessageA(&message);
  }
}

// A window shown and with its device context, every waiting message taken.
struct Shown {
  HWND window = nullptr;
  HDC dc = nullptr;
};

// When creation fails both handles stay null, so a row can test either. Draining comes last, so
// that whatever showing and presenting put in the queue is gone too, and a row finds only the
// input it delivers itself.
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

// The device context goes first: once the window is destroyed, ReleaseDC refuses it and answers 0,
// as GoneWindowRefuses checks.
void Close(const Shown& shown) {
  ReleaseDC(shown.window, shown.dc);
  DestroyWindow(shown.window);
}

// A position as a button message carries it in lParam. Win32 keeps x in the low word and y in the
// high word, so (10, 20) is 0x0014000A.
LPARAM Packed(int x, int y) { return static_cast<LPARAM>(Pack(uint16_t(x), uint16_t(y))); }

// Each row answers "" when the duty holds, or what it saw instead.
using Check = std::string (*)();

// The first argument states the duty, not the fault: a peek that finds something gives
// "PeekMessageA with nothing queued answers FALSE, got 1". The text is never empty, so it never
// reads as a duty that holds.
std::string ExpectedButGot(const char* what, long long got) {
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
  if (!AdjustWindowRect(&frame, FrameStyle, FALSE)) return "AdjustWindowRect answered FALSE";
  if (frame.left > 0 || frame.top > 0 || frame.right < Width || frame.bottom < Height)
    return "the outer rectangle leaves out part of the client area";
  return "";
}

std::string NoWindowOfAnUnknownClass() {
  HWND window = CreateWindowExA(0, "NoSuchClass", "contract", WS_CAPTION, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return "";
  // The unwanted window is destroyed before the fault is reported, so that it does not stand in
  // the way of later rows.
  DestroyWindow(window);
  return "a window of a class never registered";
}

std::string CreationSendsCreate() {
  Seen.clear();
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  // Nothing is retrieved or dispatched between clearing Seen and this look, so a WM_CREATE found
  // here was sent from inside the creation and not queued.
  std::string fault = Saw(WM_CREATE) ? "" : "no WM_CREATE from inside CreateWindowExA";
  DestroyWindow(window);
  return fault;
}

std::string ShowingSendsShowWindowOnce() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  // Cleared after the creation, so that only what ShowWindow sends counts.
  Seen.clear();
  std::string fault;
  BOOL first = ShowWindow(window, SW_SHOW);
  if (first != FALSE)
    fault = ExpectedButGot("the first ShowWindow answers FALSE (was hidden)", first);
  if (fault.empty() && !Saw(WM_SHOWWINDOW)) fault = "no WM_SHOWWINDOW from inside ShowWindow";
  // Cleared again to tell the second call's messages from the first's. From here on a fault found
  // earlier is kept, and the row runs on to its end so that the window is destroyed either way.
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
  // OpenShownWindow has presented once already and nothing was drawn since. The answer must be
  // Height all the same, even where an implementation sends only pixels marked as written.
  int rows = Present(shown.dc);
  Close(shown);
  return rows == Height ? "" : ExpectedButGot("StretchDIBits answers every row", rows);
}

std::string EmptyPeekAnswersFalse() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  MSG message = {};
  // This relies on OpenShownWindow having drained the queue; any message left over would look like
  // a fault of the peek.
  BOOL waiting = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  Close(shown);
  return waiting == FALSE
             ? ""
             : ExpectedButGot("PeekMessageA with nothing queued answers FALSE", waiting);
}

std::string PeekLeavesTheMessage() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  DeliverButton(shown.window, true, 10, 20);
  MSG first = {}, second = {}, got = {};
  std::string fault;
  // The order of the conditions matters: GetMessageA runs only after both peeks have seen the
  // press, because on an empty queue it would wait for ever. The second peek proves that the first
  // removed nothing, and the retrieval that the press is whole: its window and its position (10,
  // 20).
  if (!PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE) ||
      !PeekMessageA(&second, nullptr, 0, 0, PM_NOREMOVE))
    fault = "no message waiting after a press";
  else if (first.message != WM_LBUTTONDOWN || second.message != WM_LBUTTONDOWN)
    fault = ExpectedButGot("two peeks see the press", second.message);
  else if (GetMessageA(&got, nullptr, 0, 0) != TRUE || got.message != WM_LBUTTONDOWN ||
           got.lParam != Packed(10, 20) || got.hwnd != shown.window)
    fault = ExpectedButGot("GetMessageA then takes the press at (10, 20)", got.message);
  DeliverButton(shown.window, false, 10, 20);  // a mouse lets go again
  Close(shown);
  return fault;
}

std::string QuitComesAfterWhatIsQueued() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  DeliverButton(shown.window, true, 10, 20);
  DeliverButton(shown.window, false, 30, 40);
  // A code other than 0, so that it cannot be confused with the wParam of the zeroed message.
  PostQuitMessage(7);
  std::vector<MSG> buttons;
  MSG message = {};
  BOOL got;
  // The first pass always sets got. Only the quit message leaves it FALSE: an error answer of -1
  // ends the loop as well, and 100 messages without a quit leave it TRUE, so both are reported
  // below.
  for (int i = 0; i < 100 && (got = GetMessageA(&message, nullptr, 0, 0)) == TRUE; ++i) {
    // Other messages, such as mouse moves, may come in between and are passed over; only the order
    // of the two buttons is a duty.
    if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
      buttons.push_back(message);
    DispatchMessageA(&message);
  }
  std::string fault;
  if (got != FALSE || message.message != WM_QUIT || message.wParam != 7)
    fault = ExpectedButGot("GetMessageA answers 0 for the quit message with its code 7", got);
  else if (buttons.size() != 2 || buttons[0].message != WM_LBUTTONDOWN ||
           buttons[0].lParam != Packed(10, 20) || buttons[1].message != WM_LBUTTONUP ||
           buttons[1].lParam != Packed(30, 40))
    fault = ExpectedButGot("the press and the release come first, in order", long(buttons.size()));
  Close(shown);
  return fault;
}

std::string DispatchAnswersTheProcedure() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  // Built by hand and never queued, so the row tests dispatching alone. The fields are window,
  // message, key, lParam, time and position.
  MSG message = {window, WM_KEYDOWN, VK_UP, 1, 0, {0, 0}};
  LRESULT answer = DispatchMessageA(&message);
  DestroyWindow(window);
  return answer == KeyAnswer
             ? ""
             : ExpectedButGot("DispatchMessageA answers the procedure's 77", answer);
}

std::string CloseDestroys() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  Seen.clear();
  DefWindowProcA(window, WM_CLOSE, 0, 0);
  if (!Saw(WM_DESTROY)) return "no WM_DESTROY from inside DefWindowProcA(WM_CLOSE)";
  // The second destruction is the test for a window that is gone. Should the window still be
  // there, the same call removes it, and the next row starts without it.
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
  return second == FALSE ? "" : ExpectedButGot("the second DestroyWindow answers FALSE", second);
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
  // The second window is destroyed only when it is a window of its own; with equal handles the
  // last call alone cleans up. A null second window gives the very text that the word "one-window"
  // stands for in Words.
  if (second && second != first) DestroyWindow(second);
  DestroyWindow(first);
  return fault;
}

std::string AliveInsideDestroy() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  // Reset because earlier rows' destructions have set it as well.
  DCInsideDestroy = false;
  DestroyWindow(window);
  return DCInsideDestroy ? "" : "GetDC inside WM_DESTROY answered null: the window was gone";
}

std::string GoneWindowRefuses() {
  Shown shown = OpenShownWindow();
  if (!shown.dc) return "no window or device context";
  // The window is destroyed with its device context still held, so that the calls below get
  // handles that were valid a moment ago.
  DestroyWindow(shown.window);
  int rows = Present(shown.dc);
  if (rows != 0) return ExpectedButGot("StretchDIBits after destruction answers 0", rows);
  int released = ReleaseDC(shown.window, shown.dc);
  if (released != 0) return ExpectedButGot("ReleaseDC after destruction answers 0", released);
  if (GetDC(shown.window) != nullptr) return "GetDC after destruction answered a device context";
  // The call Shutdown makes when start-up obtained neither a window nor a device context.
  return ReleaseDC(nullptr, nullptr) == 0 ? "" : "ReleaseDC(null, null) answered 1";
}

std::string ClassRegisteredOnce() {
  const WNDCLASSA again = ClassRecord();
  // RunContract has registered the same class name before the first row, so this is the second
  // registration.
  ATOM atom = RegisterClassA(&again);
  return atom == 0 ? "" : ExpectedButGot("RegisterClassA of the class again answers 0", atom);
}

// Win32 makes windows of any side; ours refuse what no screen could show.
std::string WindowOfAnySide() {
  // Both kinds of extreme, in each direction: a side of 0, and one of 40000, which is above 32767,
  // the largest signed 16-bit value.
  const int sides[][2] = {{0, 0}, {0, Height}, {Width, 0}, {40000, Height}, {Width, 40000}};
  int refused = 0;
  std::string fault;
  for (const auto& side : sides) {
    HWND window = OpenWindowSized(side[0], side[1]);
    if (window) {
      DestroyWindow(window);
    } else {
      ++refused;
      fault =
          "a window of " + std::to_string(side[0]) + " x " + std::to_string(side[1]) + " is null";
    }
  }
  // All five refused is one known departure and gets the fixed text of "shown-sizes". A mixture
  // keeps the text of the last size refused, which matches no entry in Words, so the row fails
  // under every implementation.
  if (refused == int(sizeof sides / sizeof sides[0]))
    return "a window of side 0 or over 32767 is null";
  return fault;
}

// Closing the system's window before the procedure has handled WM_DESTROY
// would leave it nothing to draw on.
std::string DrawingInsideDestroy() {
  Shown shown = OpenShownWindow();
  if (!shown.dc) return "no window or device context";
  PresentInsideDestroy = shown.dc;
  // No count of rows is -1, so a procedure that was never called can be told from a presentation
  // that answered 0.
  RowsInsideDestroy = -1;
  KeptInsideDestroy = false;
  MarkWritten(0, 0, Width, Height);  // so that presentation has pixels to send
  DestroyWindow(shown.window);
  // Set back at once: the device context belonged to the destroyed window, and the next WM_DESTROY
  // of any row would present through it.
  PresentInsideDestroy = nullptr;
  if (RowsInsideDestroy != Height)
    return ExpectedButGot("StretchDIBits inside WM_DESTROY answers every row", RowsInsideDestroy);
  return KeptInsideDestroy ? "" : "the system no longer had the window inside WM_DESTROY";
}

// Win32 handles a DestroyWindow from inside WM_DESTROY by sending it again;
// ours let the first destruction finish and refuse the second.
std::string DestroyInsideDestroy() {
  HWND window = OpenWindow();
  if (!window) return "CreateWindowExA answered null";
  Seen.clear();
  DestroyAgainInsideDestroy = true;
  // Neither TRUE nor FALSE, so an inner call that never happened is not taken for one that was
  // refused.
  DestroyedInsideDestroy = -1;
  BOOL destroyed = DestroyWindow(window);
  // The procedure clears this itself, but only when WM_DESTROY reaches it; otherwise the request
  // would carry over to a later row's window.
  DestroyAgainInsideDestroy = false;
  if (destroyed == FALSE) return "DestroyWindow answered FALSE";
  if (DestroyWindow(window) != FALSE) return "the window outlived DestroyWindow";
  const size_t destroys = TimesSeen(WM_DESTROY);
  // Under Win32 the inner call sends WM_DESTROY again, which makes two and the duty holds. One
  // message with the inner call refused is the departure "destroy-once". One message with an inner
  // answer of TRUE falls through and reports "WM_DESTROY twice, got 1".
  if (destroys == 1 && DestroyedInsideDestroy == FALSE)
    return "one WM_DESTROY, and DestroyWindow inside it answers FALSE";
  return destroys == 2 ? "" : ExpectedButGot("WM_DESTROY twice", static_cast<long long>(destroys));
}

std::string DestroyedWindowsMessagesGo() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  DeliverButton(shown.window, true, 10, 20);
  MSG message = {};
  std::string fault;
  // Shows that the press was really queued; without that, an empty queue at the end would prove
  // nothing. The press stays in the queue, and the release joins it before the window goes.
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
    fault = "no message waiting after a press";
  DeliverButton(shown.window, false, 10, 20);
  Close(shown);
  // The peek names no window, so a message left over for the destroyed handle would be found.
  if (fault.empty() && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
    fault = ExpectedButGot("nothing waiting once the window is destroyed", message.message);
  return fault;
}

std::string ReleaseOnlyTheWindowsOnce() {
  Shown shown = OpenShownWindow();
  if (!shown.dc) return "no window or device context";
  static char other;  // no device context's handle
  std::string fault;
  int released = ReleaseDC(shown.window, reinterpret_cast<HDC>(&other));
  if (released != 0)
    fault = ExpectedButGot("ReleaseDC of another device context answers 0", released);
  // Each release is made whatever the one before answered, and only the first fault is kept. The
  // expected answers are 0 for the foreign handle, 1 for the window's own and 0 for the same one
  // again.
  released = ReleaseDC(shown.window, shown.dc);
  if (fault.empty() && released != 1)
    fault = ExpectedButGot("ReleaseDC of the window's answers 1", released);
  released = ReleaseDC(shown.window, shown.dc);
  if (fault.empty() && released != 0)
    fault = ExpectedButGot("ReleaseDC of it a second time answers 0", released);
  // Not Close, which would release the device context a third time.
  DestroyWindow(shown.window);
  return fault;
}

// A real hand on X11 and on the page; the reference, the fake and the
// scripted system are handed the flags by their drivers.
std::string KeyStateOfButtons() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  const Held held = {true, true, true};
  DeliverButton(shown.window, true, 10, 20, held);
  DeliverButton(shown.window, false, 10, 20, held);
  // Ends the loop below: GetMessageA answers 0 once both buttons are taken, instead of waiting for
  // more.
  PostQuitMessage(0);
  std::vector<MSG> buttons;
  MSG message = {};
  for (int i = 0; i < 100 && GetMessageA(&message, nullptr, 0, 0) == TRUE; ++i) {
    if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
      buttons.push_back(message);
    DispatchMessageA(&message);
  }
  Close(shown);
  // MK_RBUTTON 0x02, MK_MBUTTON 0x10 and MK_CONTROL 0x08 make 0x1A; the press adds MK_LBUTTON 0x01
  // for 0x1B, and the release does not, the left button being up by then. A fault prints the value
  // in decimal: a press without Control reads "got 19".
  const WPARAM others = MK_RBUTTON | MK_MBUTTON | MK_CONTROL;
  if (buttons.size() != 2) return ExpectedButGot("a press and a release", long(buttons.size()));
  if (buttons[0].wParam != (MK_LBUTTON | others))
    return ExpectedButGot("the press's wParam 0x1B", static_cast<long long>(buttons[0].wParam));
  if (buttons[1].wParam != others)
    return ExpectedButGot("the release's wParam 0x1A", static_cast<long long>(buttons[1].wParam));
  return "";
}

std::string TranslateAddsNothingForAButton() {
  Shown shown = OpenShownWindow();
  if (!shown.window) return "CreateWindowExA answered null";
  // Handed straight to TranslateMessage and never queued. As the queue was drained before,
  // anything the peek finds was added by the translation.
  MSG press = {shown.window, WM_LBUTTONDOWN, MK_LBUTTON, Packed(10, 20), 0, {10, 20}};
  BOOL translated = TranslateMessage(&press);
  MSG message = {};
  BOOL waiting = PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  Close(shown);
  if (translated != FALSE) return ExpectedButGot("TranslateMessage answers FALSE", translated);
  return waiting == FALSE ? "" : ExpectedButGot("nothing queued after it", message.message);
}

// The name is more than a label: DepartureOf compares it with the names in Departures, so the two
// have to agree to the letter.
struct Row {
  const char* name;
  Check check;
};

// Run from top to bottom in one process, with one class registration and one message queue for
// all. A row therefore has to leave no window and no message behind, and a new check runs only
// once it is listed here.
const Row Rows[] = {
    {"GetModuleHandleA(null) is this program's module", ModuleHandle},
    {"LoadIconA and LoadCursorA give the stock icon and arrow", StockIconAndArrow},
    {"AdjustWindowRect's outer rectangle holds the client area", FrameHoldsTheClientArea},
    {"CreateWindowExA of a class never registered is null", NoWindowOfAnUnknownClass},
    {"CreateWindowExA sends WM_CREATE from inside", CreationSendsCreate},
    {"ShowWindow sends WM_SHOWWINDOW once, then answers it was visible",
     ShowingSendsShowWindowOnce},
    {"StretchDIBits of the whole surface answers all its rows", PresentationAnswersItsRows},
    {"PeekMessageA with nothing queued answers FALSE at once", EmptyPeekAnswersFalse},
    {"PeekMessageA with PM_NOREMOVE leaves the message queued", PeekLeavesTheMessage},
    {"GetMessageA answers 0 for the quit message after what is queued", QuitComesAfterWhatIsQueued},
    {"DispatchMessageA answers what the procedure answers", DispatchAnswersTheProcedure},
    {"DefWindowProcA destroys the window on WM_CLOSE", CloseDestroys},
    {"DestroyWindow sends WM_DESTROY, and answers FALSE the second time", DestroyTwice},
    {"the window is still alive inside WM_DESTROY", AliveInsideDestroy},
    {"CreateWindowExA makes a second window beside the first", SecondWindow},
    {"StretchDIBits, ReleaseDC and GetDC refuse a window that is gone", GoneWindowRefuses},
    {"RegisterClassA of a class registered already is 0", ClassRegisteredOnce},
    {"CreateWindowExA makes windows of side 0 and 40000", WindowOfAnySide},
    {"StretchDIBits inside WM_DESTROY still draws", DrawingInsideDestroy},
    {"DestroyWindow inside WM_DESTROY sends it again, and the window goes", DestroyInsideDestroy},
    {"a destroyed window's messages are not retrieved", DestroyedWindowsMessagesGo},
    {"ReleaseDC refuses another device context, and a second release", ReleaseOnlyTheWindowsOnce},
    {"buttons carry the right and middle buttons and Control held", KeyStateOfButtons},
    {"TranslateMessage of a button answers FALSE and queues nothing",
     TranslateAddsNothingForAButton},
};

// The ways an implementation departs from a duty on purpose: each word is one
// answer, the fault its row reports, and a row that departs otherwise fails.
// Ours keep one window, which is all the program makes, and refuse a side no
// screen could show (win32.h).
struct Word {
  const char* word;
  const char* fault;
};

// Each text repeats what a row returns, character for character; RunContract compares the two as
// strings, so a change of wording has to be made in both places.
const Word Words[] = {
    {"one-window", "a second window of the class is null"},
    {"shown-sizes", "a window of side 0 or over 32767 is null"},
    {"destroy-once", "one WM_DESTROY, and DestroyWindow inside it answers FALSE"},
};

// Joined to the rest by text alone: implementation with ImplementationName(), row with a name in
// Rows, word with an entry in Words.
struct Departure {
  const char* implementation;
  const char* row;
  const char* word;
};

// These three repeat names from Rows. The compiler does not compare them, and a row whose name no
// longer matches is judged as if it had no departure.
constexpr char SecondWindowRow[] = "CreateWindowExA makes a second window beside the first";
constexpr char AnySideRow[] = "CreateWindowExA makes windows of side 0 and 40000";
constexpr char DestroyAgainRow[] =
    "DestroyWindow inside WM_DESTROY sends it again, and the window goes";

// Laid out by hand, one departure a line.
// clang-format off
const Departure Departures[] = {
    {"fake",    SecondWindowRow, "one-window"},
    {"x11",     SecondWindowRow, "one-window"},
    {"wayland", SecondWindowRow, "one-window"},
    {"web",     SecondWindowRow, "one-window"},
    {"shared",  SecondWindowRow, "one-window"},
    {"fake",    AnySideRow, "shown-sizes"},
    {"x11",     AnySideRow, "shown-sizes"},
    {"wayland", AnySideRow, "shown-sizes"},
    {"web",     AnySideRow, "shown-sizes"},
    {"shared",  AnySideRow, "shown-sizes"},
    {"fake",    DestroyAgainRow, "destroy-once"},
    {"x11",     DestroyAgainRow, "destroy-once"},
    {"wayland", DestroyAgainRow, "destroy-once"},
    {"web",     DestroyAgainRow, "destroy-once"},
    {"shared",  DestroyAgainRow, "destroy-once"},
};
// clang-format on

const char* DepartureOf(const char* row) {
  // Null means that this implementation has to hold the duty in full, which is the case for every
  // pair not listed.
  for (const Departure& departure : Departures)
    if (strcmp(departure.implementation, ImplementationName()) == 0 &&
        strcmp(departure.row, row) == 0)
      return departure.word;
  return nullptr;
}

// A word used in Departures needs its entry in Words, since the text found here is what the row's
// answer is measured against.
const char* MeaningOf(const char* word) {
  for (const Word& entry : Words)
    if (strcmp(entry.word, word) == 0) return entry.fault;
  return "";
}

}  // namespace

// The wParam of a button message, with the values Win32 gives the flags. The left button counts
// only while it is down: with everything held a press gives 0x1B and a release 0x1A.
WPARAM KeyStateFlags(bool down, Held held) {
  return (down ? MK_LBUTTON : 0) | (held.right ? MK_RBUTTON : 0) | (held.middle ? MK_MBUTTON : 0) |
         (held.control ? MK_CONTROL : 0);
}

// The implementation is prepared before the first platform call, which ClassRecord already makes,
// and the surface header is filled before any row presents, because PresentSurface hands it over.
// The class is registered once for all rows. Answers the exit code: 0 when no row failed,
// otherwise 1.
int RunContract() {
  PrepareImplementation();
  FillSurfaceHeader();
  const WNDCLASSA windowClass = ClassRecord();
  // Nearly every row needs a window of this class, so without it none is run.
  if (RegisterClassA(&windowClass) == 0) {
    printf("%s: RegisterClassA failed\n", ImplementationName());
    return 1;
  }
  int failed = 0;
  for (const Row& row : Rows) {
    const std::string fault = row.check();
    const char* word = DepartureOf(row.name);
    // A listed departure passes only with its own text. For "one-window", a null second window is
    // printed with the word and not counted; another fault fails as departing otherwise; an empty
    // answer fails because the table is then out of date. With no word, only the empty answer
    // passes.
    if (word && fault == MeaningOf(word)) {
      printf("%s: %s: %s (%s)\n", ImplementationName(), row.name, word, fault.c_str());
    } else if (word && !fault.empty()) {
      printf("%s: %s: FAILED: departs otherwise (%s), though the table says %s (%s)\n",
             ImplementationName(), row.name, fault.c_str(), word, MeaningOf(word));
      ++failed;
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
  // Writes the lines out now and does not leave it to a normal exit of the process.
  fflush(stdout);
  return failed == 0 ? 0 : 1;
}
