// The program from start to exit code: Escape, closing the window, a quit code
// handed through, and every start-up step whose failure ends the program.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "render/surface.h"
#include "shell/window.h"
#include "tests/shell/shell_test_support.h"

int ProgramMain();  // shell/main.cpp's main, built into the tests under this name

namespace {

using ProgramTest = ShellTest;

// Runs the program until ExitProcess and answers its exit code.
UINT RunProgram() {
  try {
    ProgramMain();
  } catch (const fake::Exit& exit) {
    return exit.code;
  }
  ADD_FAILURE() << "the program returned instead of ending the process";
  return 0xDEAD;
}

TEST_F(ProgramTest, EscapeEndsItWithExitCodeZero) {
  fake::QueueMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  EXPECT_EQ(RunProgram(), 0u);
  EXPECT_CALLS(
      Join({StartupCalls(), MessagePass({ToWindow(WM_KEYDOWN, VK_ESCAPE, 0x00010001), PostQuit()}),
            QuitPass(), ShutdownCalls(0, true)}));
  EXPECT_FALSE(fake::WindowExists());
}

TEST_F(ProgramTest, ClosingTheWindowEndsItWithExitCodeZero) {
  fake::QueueMessage(WM_CLOSE);
  EXPECT_EQ(RunProgram(), 0u);
  // The window is gone before the last pass; that presentation and Shutdown's
  // calls fail and are still made.
  EXPECT_CALLS(Join(
      {StartupCalls(),
       MessagePass({ToWindow(WM_CLOSE), ToDefault(WM_CLOSE), ToWindow(WM_DESTROY), PostQuit()}),
       QuitPass(), ShutdownCalls(0, false)}));
}

TEST_F(ProgramTest, ExitCodeIsTheQuitMessagesCode) {
  fake::QueueMessage(WM_QUIT, 7, 0, nullptr);
  EXPECT_EQ(RunProgram(), 7u);
  EXPECT_CALLS(Join({StartupCalls(), QuitPass(), ShutdownCalls(7, true)}));
}

TEST_F(ProgramTest, LastPresentationShowsTheTwoDragsDrawing) {
  const uint32_t positions[] = {Pack(200, 300), Pack(260, 120), Pack(600, 100), Pack(700, 400)};
  OnButtonDown(positions[0]);
  OnButtonUp(positions[1]);
  OnButtonDown(positions[2]);
  OnButtonUp(positions[3]);
  const fake::LitPixels drawing = LitSurface();
  SetUp();

  fake::QueueMessage(WM_LBUTTONDOWN, 1, positions[0]);
  fake::QueueMessage(WM_LBUTTONUP, 0, positions[1]);
  fake::QueueMessage(WM_LBUTTONDOWN, 1, positions[2]);
  fake::QueueMessage(WM_LBUTTONUP, 0, positions[3]);
  fake::QueueMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(RunProgram(), 0u);
  ASSERT_EQ(fake::Presentations().size(), 6u);
  EXPECT_TRUE(fake::Presentations().back() == drawing);
  ASSERT_EQ(fake::LastFrame().size(), size_t(SurfacePixelCount));
  EXPECT_TRUE(fake::LitPixelsOf(fake::LastFrame().data(), SurfacePixelCount) == drawing);
}

// A start-up step that counts as failed: the box, no loop, Shutdown with what
// was obtained by then, exit code 1.
struct FailedStep {
  const char* step;
  size_t callsMade;  // start-up calls up to and including the failed one
  HWND window;       // what MainWindow and WindowDC hold afterwards
  HDC dc;
  std::vector<fake::Call> destruction;  // what DestroyWindow sets off
};

const FailedStep FailedSteps[] = {
    {"RegisterClassA", 5, nullptr, nullptr, {}},
    {"CreateWindowExA", 6, nullptr, nullptr, {}},
    // The window exists: destroying it posts the quit message, which must not
    // turn the failure into a success.
    {"GetDC", 9, fake::Window, nullptr, {ToWindow(WM_DESTROY), PostQuit()}},
};

TEST_F(ProgramTest, FailedStartupShowsTheBoxAndEndsWithExitCodeOne) {
  for (const FailedStep& failed : FailedSteps) {
    SCOPED_TRACE(failed.step);
    SetUp();
    fake::Fail(failed.step);
    EXPECT_EQ(RunProgram(), 1u);
    std::vector<fake::Call> startup = StartupCalls();
    startup.resize(failed.callsMade);
    EXPECT_CALLS(
        Join({startup,
              {{"MessageBoxA", {nullptr, "Startup failed.", nullptr, MB_ICONERROR | MB_OK}},
               {"ReleaseDC", {failed.window, failed.dc}},
               {"DestroyWindow", {failed.window}}},
              failed.destruction,
              {{"ExitProcess", {1}}}}));
    EXPECT_TRUE(fake::Presentations().empty());
  }
}

}  // namespace
