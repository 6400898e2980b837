// Start-up: the order of its steps, the values it passes, the records it fills,
// and which failing steps count as a failed start-up.
#include <gtest/gtest.h>

#include <string>

#include "render/surface.h"
#include "shell/window.h"
#include "shell/wndproc.h"
#include "tests/shell/shell_test_support.h"

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, RegistersCreatesAndShowsTheWindowInOrder) {
  EXPECT_TRUE(Startup());
  EXPECT_CALLS(StartupCalls());
  EXPECT_EQ(MainWindow, fake::Window);
  EXPECT_EQ(WindowDC, fake::DC);
  EXPECT_TRUE(fake::WindowExists());
}

TEST_F(StartupTest, FillsTheClassRecord) {
  ASSERT_TRUE(Startup());
  EXPECT_EQ(WindowClass.style, 0u);
  EXPECT_EQ(WindowClass.lpfnWndProc, &WindowProc);
  EXPECT_EQ(WindowClass.cbClsExtra, 0);
  EXPECT_EQ(WindowClass.cbWndExtra, 0);
  EXPECT_EQ(WindowClass.hInstance, fake::Module);
  EXPECT_EQ(WindowClass.hIcon, fake::Icon);
  EXPECT_EQ(WindowClass.hCursor, fake::Cursor);
  EXPECT_EQ(WindowClass.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(WindowClass.lpszMenuName, nullptr);
  // The class and the title as the desktop sees them, spelt out once here:
  // every other test takes them by name.
  EXPECT_STREQ(WindowClass.lpszClassName, "Bezier");
  EXPECT_STREQ(WindowTitle, "Bezier curves  sse2");
}

TEST_F(StartupTest, FillsTheSurfaceHeader) {
  ASSERT_TRUE(Startup());
  static_assert(BI_RGB == 0, "the compression IsTheSurfaceHeader expects is BI_RGB");
  EXPECT_TRUE(IsTheSurfaceHeader(SurfaceHeader));
}

// A step whose failure the program lives with: start-up goes on with what the
// step left, and no box is shown. Each edit says where that shows in the calls:
// which argument of the one call of that name.
struct Edit {
  const char* call;
  size_t arg;
  fake::Arg value;
};

struct ToleratedFailure {
  const char* step;
  std::vector<Edit> edits;
};

const ToleratedFailure ToleratedFailures[] = {
    {"GetModuleHandleA", {{"RegisterClassA", 4, nullptr}}},  // the class gets no instance
    {"LoadIconA", {{"RegisterClassA", 5, nullptr}}},         // nor an icon
    {"LoadCursorA", {{"RegisterClassA", 6, nullptr}}},       // nor a cursor
    // the client size is used as is
    {"AdjustWindowRect",
     {{"CreateWindowExA", 6, SurfaceWidth}, {"CreateWindowExA", 7, SurfaceHeight}}},
};

// The one call of that name among CALLS; a test fails when there is none or more.
fake::Call& OnlyCall(std::vector<fake::Call>& calls, const char* name) {
  fake::Call* found = nullptr;
  for (fake::Call& call : calls) {
    if (call.name != name) continue;
    EXPECT_EQ(found, nullptr) << "more than one " << name;
    found = &call;
  }
  if (!found) ADD_FAILURE() << "no " << name << " among the expected calls";
  static fake::Call none;
  return found ? *found : none;
}

TEST_F(StartupTest, GoesOnWhenAStepItCanDoWithoutFails) {
  for (const ToleratedFailure& failure : ToleratedFailures) {
    SCOPED_TRACE(failure.step);
    SetUp();
    fake::Fail(failure.step);
    EXPECT_TRUE(Startup());
    std::vector<fake::Call> expected = StartupCalls();
    for (const Edit& edit : failure.edits) {
      fake::Call& call = OnlyCall(expected, edit.call);
      ASSERT_LT(edit.arg, call.args.size()) << edit.call;
      call.args[edit.arg] = edit.value;
    }
    EXPECT_CALLS(expected);
  }
}

}  // namespace
