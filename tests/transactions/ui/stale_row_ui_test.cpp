// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>

#include "data/stale_row.h"
#include "page_fixture.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/qt_text.h"

namespace {

const QString kReloaded = QStringLiteral(" La lista se ha vuelto a cargar.");

// Another program (the same file through another connection, here the test's
// own statements) changes transaction 2 while the page shows it.
class StaleRowPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    AddTransaction(1, "2024-03-01", 1, 2, "5", "uno");
    AddTransaction(2, "2024-03-02", 1, 2, "10", "dos");
    OpenPage();
  }
  // Back to the two transactions of the start, shown anew, the second chosen
  // and nothing told yet: each case starts where the last left nothing behind.
  void ShowTwoRowsWithTheSecondChosen() {
    db.execDML("DELETE FROM DUNRO");
    AddTransaction(1, "2024-03-01", 1, 2, "5", "uno");
    AddTransaction(2, "2024-03-02", 1, 2, "10", "dos");
    page->ReloadList();
    prompt.told.clear();
    Grid().SelectRow(RowOf("2"));
  }
  int RowOf(const QString& id) {
    for (int row = 1; row < Grid().GetRowCount(); ++row)
      if (Cell(row, 5) == id) return row;
    return 0;
  }
  std::string Remark(int id) {
    return db.execQuery("SELECT OBS FROM DUNRO WHERE ID = " + std::to_string(id)).getStringField(0);
  }
  QString Stale(bool gone) { return FromUtf8(StaleRowText(Table::Dunro, gone)); }
};

// The first fault this mends: the ID of a deleted row given to a new one, and
// "Eliminar" on the old row deleting the new one.
TEST_F(StaleRowPageTest, DeleteOfARowGoneOrReplacedElsewhereDeletesNothingAndReloads) {
  const struct {
    const char* what;
    const char* otherProgram;
    bool gone;
    int rowsAfter;
  } cases[] = {
      {"deleted", "DELETE FROM DUNRO WHERE ID = 2", true, 1},
      {"deleted, its ID given to a new one",
       "DELETE FROM DUNRO WHERE ID = 2; INSERT INTO DUNRO VALUES (2, '2024-03-05', 2, 1, 99, 'nueva')", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowTwoRowsWithTheSecondChosen();
    db.execDML(c.otherProgram);
    prompt.answers = {true};
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.told, QStringList{Stale(c.gone) + kReloaded});
    EXPECT_EQ(Count(), c.rowsAfter);
    EXPECT_EQ(Grid().GetRowCount(), c.rowsAfter + 1);
    if (!c.gone) {
      EXPECT_EQ(Remark(2), "nueva");
      EXPECT_EQ(Cell(RowOf("2"), 4), "nueva");
    }
    // The ID may name another transaction now: nothing stays chosen for it.
    EXPECT_EQ(page->SelectedRow(), 0);
    EXPECT_EQ(Grid().GetSelectedRow(), 0);
  }
}

TEST_F(StaleRowPageTest, ModifyOfARowChangedBeforeTheClickOpensNoEditor) {
  Grid().SelectRow(RowOf("2"));
  db.execDML("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 2");
  QTest::mouseClick(page->ModifyButton(), Qt::LeftButton);
  EXPECT_EQ(prompt.told, QStringList{Stale(false) + kReloaded});
  EXPECT_TRUE(page->Editor() == nullptr || !page->Editor()->isVisible());
  EXPECT_EQ(Cell(RowOf("2"), 3).trimmed(), "11,00");
}

// The second fault: a save over a row another program changed or deleted while
// the editor was open, shown as saved.
TEST_F(StaleRowPageTest, ASaveOverARowChangedWhileEditingKeepsTheEntriesAndTheSecondAcceptIsTheUsers) {
  const struct {
    const char* what;
    const char* otherProgram;
    bool gone;
  } cases[] = {
      {"changed", "UPDATE DUNRO SET OBS = 'suya' WHERE ID = 2", false},
      {"deleted", "DELETE FROM DUNRO WHERE ID = 2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowTwoRowsWithTheSecondChosen();
    QTest::mouseClick(page->ModifyButton(), Qt::LeftButton);
    CDlgInfoAdd& editor = *page->Editor();
    ASSERT_TRUE(editor.isVisible());
    editor.RemarkField()->SetRemark(QStringLiteral("mía"));
    editor.AmountField()->SetText(QStringLiteral("12,00"));
    db.execDML(c.otherProgram);

    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().startsWith(Stale(c.gone) + kReloaded + " Sus datos siguen aquí"))
        << ToUtf8(prompt.told.front());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(page->window()->isEnabled());
    EXPECT_EQ(editor.RemarkField()->toPlainText(), "mía");
    EXPECT_EQ(editor.AmountField()->GetValue(), 12.0);
    // The page shows what the file holds now.
    EXPECT_EQ(Count(), c.gone ? 1 : 2);
    EXPECT_EQ(RowOf("2") != 0, !c.gone);
    if (!c.gone) {
      EXPECT_EQ(Cell(RowOf("2"), 4), "suya");
    }

    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.told.size(), 1) << ToUtf8(prompt.told.join("|"));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Count(), 2);
    // Gone: kept as a new transaction, which takes the free ID 2 again.
    EXPECT_EQ(Remark(2), "mía");
    EXPECT_EQ(Cell(RowOf("2"), 4), "mía");
    EXPECT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Remark(1), "uno");
  }
}

}  // namespace
