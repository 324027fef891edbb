// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/screen_fit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A screen of 640 x 437 with a panel at the bottom: 1280 x 900 at scale 2.
const QRect kRoom(0, 0, 640, 437);
// Left, top, right and bottom, so the largest window inside kRoom is 640 - 1 - 1 = 638 wide and
// 437 - 10 - 1 = 426 high.
const QMargins kFrame(1, 10, 1, 1);

TEST(ScreenFitTest, AWindowLargerThanTheScreenIsShrunkFrameIncludedAndMovedInside) {
  const struct {
    const char* what;
    QSize wanted;
    QPoint at;
    QPoint expectedAt;  // of the frame
    QSize expectedSize;
  } cases[] = {
      {"the main window at scale 2", {777, 520}, {200, 100}, {0, 0}, {638, 426}},
      {"too wide only", {700, 300}, {50, 60}, {0, 0}, {638, 300}},
      {"too high only", {300, 500}, {50, 60}, {0, 0}, {300, 426}},
      {"fits exactly", {638, 426}, {0, 0}, {0, 0}, {638, 426}},
      {"fits: left where it is", {300, 200}, {50, 60}, {50, 60}, {300, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.resize(c.wanted);
    window.move(c.at);
    FitWindowInto(&window, kRoom, kFrame);
    // Being too large in one direction resets both coordinates: the 700 x 300 window goes from
    // (50, 60) to (0, 0) although its height fits.
    EXPECT_EQ(window.pos(), c.expectedAt);
    EXPECT_EQ(window.size(), c.expectedSize);
  }
}

TEST(ScreenFitTest, NeverBelowTheWindowsMinimum) {
  QWidget window;
  window.setMinimumSize(700, 100);
  window.resize(800, 500);
  FitWindowInto(&window, kRoom, kFrame);
  // The minimum width of 700 wins over the 638 that would fit, while the height, whose minimum is
  // only 100, still shrinks from 500 to 426.
  EXPECT_EQ(window.size(), QSize(700, 426));
}

TEST(ScreenFitTest, TheScreensAvailableAreaHoldsTheWindowAndAGuessedFrame) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  // Derived from the real screen, so the window is too large in both directions on whatever
  // display runs the test.
  window.resize(room.width() + 300, room.height() + 300);
  FitWindowToScreen(&window);
  EXPECT_EQ(window.pos(), room.topLeft());
  // Room left for a title bar above it and a border around it.
  EXPECT_LE(window.width(), room.width() - 2);
  EXPECT_LE(window.height(), room.height() - 10);
}

}  // namespace
