// What the shell's tests share: a fixture that puts the program's static state
// and the fake back to a new process, the recorded calls the shell is expected
// to make, and one helper that compares a table of expected calls with the record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/surface.h"  // SurfaceWidth, SurfaceHeight
#include "tests/fake/fake_platform.h"
#include "tests/support/packed_position.h"  // Pack, for the lParam of button messages
#include "tests/support/surface_header.h"   // IsTheSurfaceHeader

// The fake's frame around the wanted client area, the surface's size.
constexpr LONG FrameWidth = SurfaceWidth + 2 * fake::FrameBorder;
constexpr LONG FrameHeight = SurfaceHeight + 2 * fake::FrameBorder + fake::FrameCaption;

// Messages the program leaves to the default processing. win32.h declares only
// what the shell uses, so the tests name these themselves.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;

// The calls of one pass of the frame loop, and of the window procedure.
fake::Call Present();
fake::Call Pause();
fake::Call Poll();
fake::Call Retrieve();
fake::Call Translate();
fake::Call Dispatch();
fake::Call ToWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
fake::Call ToDefault(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
fake::Call PostQuit();

// The passes of the frame loop: one that finds nothing waiting; one that
// retrieves the quit message and ends the loop; one that retrieves, translates
// and dispatches a message and then makes the calls of its handling; and one
// whose message the window procedure hands on to the default processing.
std::vector<fake::Call> IdlePass();
std::vector<fake::Call> QuitPass();
std::vector<fake::Call> MessagePass(const std::vector<fake::Call>& handling);
std::vector<fake::Call> MessagePass(UINT message, WPARAM wParam, LPARAM lParam);

// The whole start-up of a run in which nothing fails.
std::vector<fake::Call> StartupCalls();
// Shutdown with the window and device context start-up obtained.
std::vector<fake::Call> ShutdownCalls(UINT exitCode, bool windowStillThere);

// Joins tables into one, in order.
std::vector<fake::Call> Join(std::initializer_list<std::vector<fake::Call>> parts);

// Compares the record with the table, reports the first difference with the
// caller's file and line, and clears the record.
void ExpectCallsAt(const char* file, int line, const std::vector<fake::Call>& expected);
#define EXPECT_CALLS(...) ExpectCallsAt(__FILE__, __LINE__, __VA_ARGS__)

// The lit pixels of Surface as it is now.
fake::LitPixels LitSurface();

// Every test starts as a new process would: the shell's records, the editor, the
// surface and the fake as at load.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
