// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "app/ui/outside_watch.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The main window on a file that another program (a second connection) writes
// while the user looks at it.
class OutsideChangeUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    for (int id = 1; id <= 60; ++id)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-03-05', 1, 2, 1.0, '" +
                 (id == 40 ? std::string("retiro") : "pago " + std::to_string(id)) + "')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", false, ""});
    window->resize(800, 400);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other.open(dir.file("Dunro.db"));
  }

  // Runs the event loop until `done` or two seconds have passed.
  static bool Within2s(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > 2000) return false;
      QTest::qWait(20);
    }
    return true;
  }
  CGrid& List() const { return *pages->Transactions()->Grid(); }
  int RowOfRemark(const QString& remark) const {
    for (int row = 1; row < List().GetRowCount(); ++row)
      if (List().GetItemText(row, 4) == remark) return row;
    return 0;
  }
  bool TreeHas(const QString& name) const {
    return !pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
  }

  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  CppSQLite3DB other;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

// What the user looks at stays: the selected transaction (by its ID), the
// filter and the scroll position, while the new rows come in.
TEST_F(OutsideChangeUiTest, AnotherProgramsTransactionsShowOnThePageOnScreenWithinTwoSeconds) {
  List().SelectRow(RowOfRemark("retiro"));
  List().scrollTo(List().currentIndex());
  const int scroll = List().verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);
  pages->Transactions()->FilterField()->setText("r");  // "retiro", and what comes

  other.execDML("INSERT INTO DUNRO VALUES (61, '2024-03-06', 2, 1, 9.0, 'reintegro'), (62, '2024-03-06', 2, 1, 3.0, 'pago')");
  ASSERT_TRUE(Within2s([&] { return RowOfRemark("reintegro") != 0; }));
  EXPECT_NE(RowOfRemark("pago"), 0);
  EXPECT_FALSE(List().IsRowHidden(RowOfRemark("reintegro")));
  EXPECT_TRUE(List().IsRowHidden(RowOfRemark("pago")));
  EXPECT_EQ(pages->Transactions()->FilterField()->text(), "r");
  EXPECT_EQ(List().GetSelectedRow(), RowOfRemark("retiro"));
  EXPECT_EQ(List().GetItemText(List().GetSelectedRow(), 5), "40");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// A page out of sight is brought up to date when it is shown again, not while hidden.
TEST_F(OutsideChangeUiTest, APageOutOfSightCatchesUpWhenItIsNextShown) {
  window->PageList()->setCurrentRow(1);
  const int rows = List().GetRowCount();
  other.execDML("BEGIN");
  other.execDML("INSERT INTO ACCOUNTS VALUES (0, 3, 'Viajes', 0, 0, 1, 0, 0)");
  other.execDML("INSERT INTO DUNRO VALUES (61, '2024-03-06', 2, 3, 9.0, 'billete')");
  other.execDML("COMMIT");
  ASSERT_TRUE(Within2s([&] { return TreeHas("Viajes"); }));
  EXPECT_EQ(List().GetRowCount(), rows);

  window->PageList()->setCurrentRow(0);
  EXPECT_EQ(List().GetRowCount(), rows + 1);
  ASSERT_NE(RowOfRemark("billete"), 0);
  EXPECT_EQ(List().GetItemText(RowOfRemark("billete"), 2), "Viajes");  // the account cache heard it first
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

}  // namespace
