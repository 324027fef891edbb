// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/page_list.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QSignalSpy>

namespace {

// Fills a page list with four items, looks some up by prefix, and compares the returned index, the
// current selection and the change signals.
TEST(PageListTest, SelectsByPrefixAndReportsTheIndex) {
  CPageList list;
  QPixmap picture(48, 48);
  picture.fill(Qt::red);
  for (const char* text : {"Transacciones", "Cuentas", "Monedas", "Estad\xC3\xADsticas"}) {
    list.AddItem(QString::fromUtf8(text), QIcon(picture));
  }
  EXPECT_EQ(list.iconSize(), QSize(32, 32));
  EXPECT_EQ(list.GetCurSel(), -1);

  QSignalSpy spy(&list, &CPageList::selectionIndexChanged);
  EXPECT_EQ(list.SelectByPrefix("Mon"), 2);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.SelectByPrefix("Transacciones"), 0);
  EXPECT_EQ(list.SelectByPrefix("transacciones"), -1);  // case matters
  EXPECT_EQ(list.GetCurSel(), 0);
  // The failed lookup must neither move the selection nor emit, so three calls leave two signals;
  // ASSERT stops before at(1) could read past a shorter list.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
  EXPECT_EQ(spy.at(1).at(0).toInt(), 0);
}

}  // namespace
