// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/details_message.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "widgets/ui/screen_fit.h"

namespace {

// Checks a message box that keeps a long list of details folded until it is asked for. The helper
// makes Spanish refusal lines numbered from 2, and the first test gives 1,075 of them to one box.
// That box is then unfolded, fitted to a small screen, copied and folded again, so each step
// starts from the state the step before left. The second test gives no details and expects no
// button for them.
QStringList RefusedLines(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines.append(QStringLiteral("Línea %1, 2024-03-01, -12,50: la cuenta de origen no puede ser R- "
                                "(de «Supermercado» a «Banco»).")
                     .arg(i + 2));
  return lines;
}

// An import trial left 1,075 rows refused; one line each made a box 14,501 px tall.
TEST(DetailsMessageTest, AThousandRefusedRowsFitTheScreenWithTheButtonInReach) {
  const QString text = QStringLiteral("0 movimientos importados.\n0 omitidos por estar ya en el diario.\n"
                                      "1.075 rechazados: vea los detalles.");
  CDetailsMessage box(text, RefusedLines(1075));
  box.show();
  EXPECT_FALSE(box.DetailsList()->isVisible());
  EXPECT_LT(box.height(), 300);

  box.DetailsButton()->click();
  ASSERT_TRUE(box.DetailsList()->isVisible());
  EXPECT_LT(box.sizeHint().height(), 600);
  const QRect free = box.screen()->availableGeometry();
  EXPECT_LE(box.height(), free.height());
  EXPECT_LE(box.width(), free.width());

  // 1280 x 900 with a panel of 40 px and a title bar.
  FitWindowInto(&box, QRect(0, 0, 1280, 860), QMargins(4, 30, 4, 4));
  QApplication::processEvents();
  // 860 px of height less the margins of 30 above and 4 below leaves 826 for the box itself.
  EXPECT_LE(box.height(), 826);
  EXPECT_LE(box.OkButton()->geometry().bottom(), box.height());
  EXPECT_GT(box.OkButton()->height(), 10);
  EXPECT_GT(box.DetailsList()->verticalScrollBar()->maximum(), 0);  // the rest scrolls

  box.CopyButton()->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(text + QLatin1Char('\n') + QStringLiteral("Línea 2, "))) << copied.left(200).toStdString();
  // The text has 2 line breaks of its own, one more joins it to the list, and 1,074 stand between
  // the 1,075 lines: 1,077, so none may follow the last line.
  EXPECT_EQ(copied.count(QLatin1Char('\n')), 1075 + 2);

  box.DetailsButton()->click();
  EXPECT_FALSE(box.DetailsList()->isVisible());
  EXPECT_LT(box.height(), 300);
}

TEST(DetailsMessageTest, NoDetailsNoButton) {
  CDetailsMessage box(QStringLiteral("Hecho."), {});
  box.show();
  EXPECT_FALSE(box.DetailsButton()->isVisible());
  EXPECT_TRUE(box.OkButton()->isVisible());
}

}  // namespace
