// SPDX-License-Identifier: GPL-3.0-or-later
#include <QScrollBar>

#include "page_fixture.h"

namespace {

// Four transactions, neither entered in date order nor in the order of any column.
class JournalOrderTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    AddTransaction(1, "2024-03-10", 1, 2, "30", "cine");
    AddTransaction(2, "2024-01-05", 2, 1, "5", "alquiler");
    AddTransaction(3, "2024-02-20", 1, 4, "120", "mercado");
    AddTransaction(4, "2024-04-01", 2, 4, "8", "bar");
  }
  QStringList Ids() {
    QStringList ids;
    for (int row = 1; row < Grid().GetRowCount(); ++row) ids << Cell(row, 5);
    return ids;
  }
  QString SelectedId() { return Grid().GetSelectedRow() == 0 ? QString() : Cell(Grid().GetSelectedRow(), 5); }
};

// A new row and a changed one go where a reload (or the same header click)
// would put them, selected, and not at the end of the list.
TEST_F(JournalOrderTest, NewAndChangedRowsTakeTheirPlaceUnderEverySort) {
  const struct {
    const char* name;
    int column;  // -1: no header clicked, the date order of the load
    bool ascending;
    QStringList afterNew;
    QStringList afterChange;  // transaction 9 then dated 2024-05-01, remark "zapatos", 1,00
  } cases[] = {
      {"date order", -1, true, {"2", "3", "9", "1", "4"}, {"2", "3", "1", "4", "9"}},
      {"date, descending", 0, false, {"4", "1", "9", "3", "2"}, {"9", "4", "1", "3", "2"}},
      {"remark", 4, true, {"2", "4", "9", "1", "3"}, {"2", "4", "1", "3", "9"}},
      {"amount, descending", 3, false, {"3", "9", "1", "4", "2"}, {"3", "1", "4", "2", "9"}},
      // Equal names keep their order: the new row after the others of its name.
      {"source", 1, true, {"2", "4", "3", "1", "9"}, {"2", "4", "3", "1", "9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.execDML("DELETE FROM DUNRO WHERE ID = 9");
    OpenPage();
    if (c.column >= 0) Grid().SortByColumn(c.column, c.ascending);
    // Written as the editor writes it, then shown by its ID as the page does when the editor reports it.
    AddTransaction(9, "2024-03-01", 1, 2, "50.00", "cena");
    page->ShowTransactions({9});
    EXPECT_EQ(Ids(), c.afterNew);
    EXPECT_EQ(SelectedId(), "9");
    EXPECT_EQ(Cell(page->SelectedRow(), 5), "9");

    db.execDML("UPDATE DUNRO SET ID_DATE = '2024-05-01', AMOUNT = 1.0, OBS = 'zapatos' WHERE ID = 9");
    page->ShowTransactions({9});
    EXPECT_EQ(Ids(), c.afterChange);
    EXPECT_EQ(SelectedId(), "9");
  }
}

// A reload, after a write of another program or a refused stale row, keeps the
// user's place: the transaction selected stays selected, when still shown.
TEST_F(JournalOrderTest, AReloadKeepsTheSelectionByTheTransactionsId) {
  OpenPage();
  Grid().SelectRow(3);  // transaction 1
  ASSERT_EQ(SelectedId(), "1");
  AddTransaction(5, "2023-12-31", 1, 2, "1", "antes que todo");
  page->ReloadList();
  EXPECT_EQ(Ids(), (QStringList{"5", "2", "3", "1", "4"}));
  EXPECT_EQ(SelectedId(), "1");
  EXPECT_EQ(page->SelectedRow(), 4);

  // Hidden by the filter, or gone: nothing is selected, rather than another row.
  page->FilterField()->setText("mercado");
  page->ReloadList();
  EXPECT_EQ(VisibleIds(), QStringList{"3"});
  EXPECT_EQ(page->SelectedRow(), 0);
  page->FilterField()->clear();
  Grid().SelectRow(1);
  db.execDML("DELETE FROM DUNRO WHERE ID = 5");
  page->ReloadList();
  EXPECT_EQ(page->SelectedRow(), 0);
}

// The list opens on its newest transactions: the end of the date order is in sight.
TEST_F(JournalOrderTest, TheListOpensScrolledToItsNewestRows) {
  db.execDML("BEGIN");
  for (int id = 10; id < 400; ++id) AddTransaction(id, "2020-01-01", 1, 2, "1", "antigua");
  db.execDML("COMMIT");
  OpenPage();
  QTest::qWait(20);
  const QScrollBar* bar = Grid().verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  const int last = Grid().model()->rowCount() - 1;
  EXPECT_EQ(Grid().model()->index(last, 5).data().toString(), "4");
  EXPECT_TRUE(Grid().viewport()->rect().intersects(Grid().visualRect(Grid().model()->index(last, 0))));
}

}  // namespace
