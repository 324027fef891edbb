// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/wait_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "widgets/ui/user_prompt.h"

namespace {

// Asks until the window is up, or gives up after `limitMs`; returns the time taken.
qint64 CheckUntilShown(CWaitDialog& dialog, qint64 limitMs) {
  // The loop processes no events itself, so the calls to StopRequested alone must bring the window
  // up.
  QElapsedTimer clock;
  clock.start();
  while (!dialog.isVisible() && clock.elapsed() < limitMs) dialog.StopRequested();
  return clock.elapsed();
}

TEST(WaitDialogTest, AppearsOnlyAfterItsDelayModallyAndStopsOnItsButtonOrEscape) {
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "button");
    std::unique_ptr<WaitIndicator> wait = Prompt().StartWait(nullptr, "Esperando al archivo de datos");
    auto* dialog = dynamic_cast<CWaitDialog*>(wait.get());
    ASSERT_NE(dialog, nullptr);
    // The first call comes before the delay has passed, so it must not show the window.
    EXPECT_FALSE(dialog->StopRequested());
    EXPECT_FALSE(dialog->isVisible());

    // The dialog exists slightly before the helper's clock starts, so the measured time may fall
    // short of the delay; 50 ms are allowed for that.
    EXPECT_GE(CheckUntilShown(*dialog, 5000), CWaitDialog::kShowAfterMs - 50);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(dialog->TextLabel()->text(), "Esperando al archivo de datos");
    // A caption without a close box got minimise and maximise from the window manager.
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->StopRequested());

    if (byEscape)
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      dialog->StopButton()->click();
    EXPECT_TRUE(dialog->StopRequested());
    EXPECT_TRUE(dialog->isVisible());  // until the wait itself ends
    // Destroys the dialog, so `dialog` dangles from here on and only the application's modal state
    // is checked.
    wait.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(WaitDialogTest, ProgressIsScaledToTheBar) {
  const struct {
    qint64 done, total;
    int maximum, value;
  } cases[] = {
      {0, 0, 0, 0},  // no known end: a busy bar
      {5, 10, 1000, 500},
      {qint64{1} << 40, qint64{1} << 41, 1000, 500},  // past int
      {-3, 10, 1000, 0},
      {20, 10, 1000, 1000},
  };
  CWaitDialog dialog(nullptr, "Calculando", 60000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.done);
    // The bar runs to 1000 whatever the total: 5 of 10 gives 5 * 1000 / 10 = 500. A done value
    // outside the range is clamped, so -3 gives 0 and 20 of 10 gives 1000.
    dialog.SetProgress(c.done, c.total);
    EXPECT_EQ(dialog.Bar()->maximum(), c.maximum);
    // A maximum of 0 makes QProgressBar a busy indicator, where the value means nothing.
    if (c.maximum > 0) {
      EXPECT_EQ(dialog.Bar()->value(), c.value);
    }
  }
}

}  // namespace
