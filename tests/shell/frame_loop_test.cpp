// The frame loop: present, pause, poll, and only then retrieve, translate and
// dispatch; one message per pass, each pass showing Surface as it is then, and
// the quit message ending the loop at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "editor/editor.h"
#include "render/bezier.h"
#include "render/surface.h"
#include "shell/window.h"
#include "tests/shell/shell_test_support.h"

namespace {

using FirstPassTest = ShellTest;

class FrameLoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Startup());
    fake::ClearCalls();
  }
};

TEST_F(FirstPassTest, FollowsShowWindowAndShowsTheBlankSurface) {
  ASSERT_TRUE(Startup());
  RunFrameLoop();
  EXPECT_CALLS(Join({StartupCalls(), QuitPass()}));
  ASSERT_EQ(fake::Presentations().size(), 1u);
  EXPECT_TRUE(fake::Presentations()[0].empty());
  ASSERT_EQ(fake::LastFrame().size(), size_t(SurfacePixelCount));
  // The header handed over is the filled one: the fake read the bits through it.
  EXPECT_TRUE(IsTheSurfaceHeader(fake::LastHeader()));
}

TEST_F(FrameLoopTest, RetrievesNothingWhileNothingWaits) {
  fake::QuitAfterIdlePolls(3);
  RunFrameLoop();
  EXPECT_CALLS(Join({IdlePass(), IdlePass(), IdlePass(), QuitPass()}));
  EXPECT_EQ(fake::Presentations().size(), 4u);
}

TEST_F(FrameLoopTest, HandlesOneMessagePerPassAndShowsEachDrawingOnTheNext) {
  // What the editor draws for a press and a release, made by calling it directly.
  OnButtonDown(Pack(200, 300));
  fake::LitPixels afterPress = LitSurface();
  OnButtonUp(Pack(260, 120));
  fake::LitPixels afterRelease = LitSurface();
  ASSERT_EQ(afterPress.size(), 1u);
  ASSERT_GT(afterRelease.size(), afterPress.size());
  std::memset(Surface, 0, sizeof(Surface));
  PressCount = 0;

  fake::QueueMessage(WM_LBUTTONDOWN, 1, Pack(200, 300));
  fake::QueueMessage(WM_LBUTTONUP, 0, Pack(260, 120));
  fake::QueueMessage(WM_MOUSEMOVE, 0, Pack(261, 121));
  fake::QuitAfterIdlePolls(1);
  RunFrameLoop();

  EXPECT_CALLS(Join({MessagePass(WM_LBUTTONDOWN, 1, Pack(200, 300)),
                     MessagePass(WM_LBUTTONUP, 0, Pack(260, 120)),
                     MessagePass(WM_MOUSEMOVE, 0, Pack(261, 121)), IdlePass(), QuitPass()}));
  const std::vector<fake::LitPixels> expected = {
      {}, afterPress, afterRelease, afterRelease, afterRelease};
  EXPECT_TRUE(fake::Presentations() == expected) << "a presentation did not show Surface as it was";
}

TEST_F(FrameLoopTest, QuitMessageEndsTheLoopAtOnce) {
  fake::QueueMessage(WM_QUIT, 0, 0, nullptr);
  fake::QueueMessage(WM_LBUTTONDOWN, 1, Pack(10, 10));
  RunFrameLoop();
  // Neither translated nor dispatched, no presentation after it, and what was
  // behind it stays in the queue.
  EXPECT_CALLS(QuitPass());
  EXPECT_EQ(fake::QueuedMessages(), 1u);
  EXPECT_EQ(MessageRecord.message, UINT(WM_QUIT));
  EXPECT_TRUE(LitSurface().empty());
}

TEST_F(FrameLoopTest, MessagesQueuedBeforeTheQuitAreStillHandled) {
  fake::QueueMessage(WM_MOUSEMOVE, 0, Pack(5, 6));
  fake::QueueMessage(WM_QUIT, 0, 0, nullptr);
  RunFrameLoop();
  EXPECT_CALLS(Join({MessagePass(WM_MOUSEMOVE, 0, Pack(5, 6)), QuitPass()}));
}

}  // namespace
