// Message routing: which messages the program answers itself, which go to the
// editor and then on to the default processing, and which go there untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "editor/editor.h"
#include "render/bezier.h"
#include "render/surface.h"
#include "shell/window.h"
#include "shell/wndproc.h"
#include "tests/shell/shell_test_support.h"

namespace {

// What the fake's default processing answers, so a test sees it passed back.
constexpr LRESULT DefaultAnswer = 0x5EED;

class RoutingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fake::SetDefaultAnswer(DefaultAnswer);
  }
};

struct Route {
  const char* what;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
  std::vector<fake::Call> calls;
  size_t quitMessagesQueued;
};

// Everything but the two buttons: nothing of these may reach the editor.
// Laid out by hand, one row a line.
// clang-format off
const Route Routes[] = {
    {"Up", WM_KEYDOWN, VK_UP, 0x01480001, 0, {}, 0},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {PostQuit()}, 1},
    {"another key", WM_KEYDOWN, 'A', 0x001E0001, DefaultAnswer,
     {ToDefault(WM_KEYDOWN, 'A', 0x001E0001)}, 0},
    {"destroy", WM_DESTROY, 0, 0, 0, {PostQuit()}, 1},
    {"create", WM_CREATE, 0, 0x1234, DefaultAnswer, {ToDefault(WM_CREATE, 0, 0x1234)}, 0},
    {"show", WM_SHOWWINDOW, TRUE, 0, DefaultAnswer, {ToDefault(WM_SHOWWINDOW, TRUE, 0)}, 0},
    {"paint", WM_PAINT, 0, 0, DefaultAnswer, {ToDefault(WM_PAINT, 0, 0)}, 0},
    {"mouse move", WM_MOUSEMOVE, 1, Pack(200, 300), DefaultAnswer,
     {ToDefault(WM_MOUSEMOVE, 1, Pack(200, 300))}, 0},
    {"double click", WM_LBUTTONDBLCLK, 1, Pack(200, 300), DefaultAnswer,
     {ToDefault(WM_LBUTTONDBLCLK, 1, Pack(200, 300))}, 0},
    {"right button", WM_RBUTTONDOWN, 2, Pack(200, 300), DefaultAnswer,
     {ToDefault(WM_RBUTTONDOWN, 2, Pack(200, 300))}, 0},
    {"Escape released", WM_KEYUP, VK_ESCAPE, 0xC0010001, DefaultAnswer,
     {ToDefault(WM_KEYUP, VK_ESCAPE, 0xC0010001)}, 0},
    {"Escape as a character", WM_CHAR, VK_ESCAPE, 0x00010001, DefaultAnswer,
     {ToDefault(WM_CHAR, VK_ESCAPE, 0x00010001)}, 0},
};
// clang-format on

TEST_F(RoutingTest, AnswersKeysDestructionAndEverythingElse) {
  for (const Route& route : Routes) {
    SCOPED_TRACE(route.what);
    SetUp();
    EXPECT_EQ(WindowProc(fake::Window, route.message, route.wParam, route.lParam), route.answer);
    EXPECT_CALLS(route.calls);
    EXPECT_EQ(fake::QueuedMessages(), route.quitMessagesQueued);
    EXPECT_TRUE(LitSurface().empty());
    EXPECT_EQ(PressCount, 0);
  }
}

// The quit message is one flag, as on Win32, so each post is retrieved before
// the next; a quit message of code 5 put in between tells the posts apart.
TEST_F(RoutingTest, EscapeAndDestructionPostTheQuitMessageWithZero) {
  const auto retrieved = [](void (*post)(), WPARAM code) {
    post();
    MSG message;
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, UINT(WM_QUIT));
    EXPECT_EQ(message.wParam, code);
  };
  retrieved([] { WindowProc(fake::Window, WM_KEYDOWN, VK_ESCAPE, 0); }, 0);
  retrieved([] { fake::QueueMessage(WM_QUIT, 5, 0, nullptr); }, 5);
  retrieved([] { WindowProc(fake::Window, WM_DESTROY, 0, 0); }, 0);
  EXPECT_EQ(fake::QueuedMessages(), 0u);
}

// Two drags that draw one curve, once through the window procedure and once by
// calling the editor directly: the same pixels and the same press count after
// every message, and every message then passed on unchanged.
struct ButtonMessage {
  UINT message;
  WPARAM wParam;
  uint32_t position;
};

const ButtonMessage TwoDrags[] = {
    {WM_LBUTTONDOWN, 1, Pack(200, 300)},
    {WM_LBUTTONUP, 0, Pack(260, 120)},
    {WM_LBUTTONDOWN, 1, Pack(600, 100)},
    {WM_LBUTTONUP, 0, Pack(700, 400)},
};

TEST_F(RoutingTest, ButtonsGoToTheEditorAndThenToTheDefaultProcessing) {
  std::vector<fake::LitPixels> expectedPixels;
  std::vector<uint8_t> expectedCounts;
  for (const ButtonMessage& button : TwoDrags) {
    if (button.message == WM_LBUTTONDOWN)
      OnButtonDown(button.position);
    else
      OnButtonUp(button.position);
    expectedPixels.push_back(LitSurface());
    expectedCounts.push_back(PressCount);
  }
  ASSERT_GT(expectedPixels.back().size(), 1600u / 2) << "the second drag draws the curve";

  SetUp();
  for (size_t i = 0; i < std::size(TwoDrags); ++i) {
    const ButtonMessage& button = TwoDrags[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(WindowProc(fake::Window, button.message, button.wParam, button.position),
              DefaultAnswer);
    EXPECT_CALLS({ToDefault(button.message, button.wParam, button.position)});
    EXPECT_TRUE(LitSurface() == expectedPixels[i]);
    EXPECT_EQ(PressCount, expectedCounts[i]);
  }
}

// The position is the low 32 bits of lParam; whatever a wider lParam carries
// above them reaches the default processing but not the editor.
TEST_F(RoutingTest, ButtonsHandTheEditorTheLow32BitsOfLParam) {
  if (sizeof(LPARAM) <= 4) GTEST_SKIP() << "lParam has no bits above 32 here";
  const LPARAM wide = LPARAM(uint64_t(0x7F00000000000000) | Pack(17, 23));
  WindowProc(fake::Window, WM_LBUTTONDOWN, 1, wide);
  EXPECT_CALLS({ToDefault(WM_LBUTTONDOWN, 1, wide)});
  const fake::LitPixels dot = {{23u * SurfaceWidth + 17, MarkerColour}};
  EXPECT_TRUE(LitSurface() == dot);
  EXPECT_EQ(PressPosition.x, 17);
  EXPECT_EQ(PressPosition.y, 23);
}

TEST_F(RoutingTest, CloseRequestDestroysTheWindowAndPostsTheQuitMessage) {
  ASSERT_TRUE(Startup());
  fake::ClearCalls();
  EXPECT_EQ(WindowProc(fake::Window, WM_CLOSE, 0, 0), 0);
  // The destruction re-enters the window procedure from inside the default processing.
  EXPECT_CALLS({ToDefault(WM_CLOSE), ToWindow(WM_DESTROY), PostQuit()});
  EXPECT_FALSE(fake::WindowExists());
  EXPECT_EQ(fake::QueuedMessages(), 1u);
}

}  // namespace
