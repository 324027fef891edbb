// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/number_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "accounts/account_model.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/journal_store.h"
#include "transactions/ui/dunro_dlg.h"
#include "transactions/ui/remark_edit.h"
#include "picker/ui/tree_combo_box.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"

namespace {

// The list as the user sees it and as a later write compares it.
struct ListState {
  std::vector<QStringList> rows;   // every row's six texts, hidden ones too
  std::vector<int> hidden;         // grid rows the filter hides
  std::vector<JournalEntry> entries;
  std::optional<JournalEntry> selected;  // the entry of SelectedRow()
  bool operator==(const ListState&) const = default;
};

ListState StateOf(const CDunroDlg& page) {
  ListState state;
  const CGrid& grid = *page.Grid();
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    QStringList texts;
    for (int column = 0; column < 6; ++column) texts << grid.GetItemText(row, column);
    state.rows.push_back(texts);
    if (grid.IsRowHidden(row)) state.hidden.push_back(row);
    state.entries.push_back(*page.RowEntry(row));
  }
  state.selected = page.RowEntry(page.SelectedRow());
  return state;
}

void PrintTo(const ListState& state, std::ostream* out) {
  *out << state.rows.size() << " rows, " << state.hidden.size() << " hidden";
  if (!state.rows.empty()) *out << ", first " << state.rows.front().join('|').toStdString();
}

// The same file read by a page that loads all of it first and by one that shows
// the newest screenful and reads the rest behind it; what the user does meanwhile
// is done on both, to the same transactions.
class JournalStartTest : public ::testing::Test {
 public:
  void SetUp() override {
    m_separators = CurrentSeparators();
    SetCurrentSeparators({",", "."});
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 3, 'Súper', 0, 0, 1, 0, 1)");
  }
  void TearDown() override { SetCurrentSeparators(m_separators); }

  // `rows` transactions over a few dates, IDs not in date order, one date that
  // is not in the stored form and one missing.
  void FillJournal(int rows) {
    db.execDML("BEGIN");
    for (int i = 1; i <= rows; ++i) {
      const int id = (i * 37) % (rows + 1) + 1000;
      std::string date = "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 3);
      if (i == 7) date = "2024-3-5";
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", ?, " + std::to_string(1 + i % 3) + ", " +
                     std::to_string(1 + (i + 1) % 3) + ", " + std::to_string(i % 50) + ".25, ?)",
                 {date, "compra " + std::to_string(i % 11)});
    }
    db.execDML("INSERT INTO DUNRO (ID, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (999, 1, 2, 3.0)");
    db.execDML("COMMIT");
  }

  // A transaction written as the editor writes it, then put into both lists.
  void AddAndPut(CDunroDlg& full, CDunroDlg& progressive, int id, const char* date, const char* remark) {
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", ?, 1, 3, 12.5, ?)", {date, remark});
    for (CDunroDlg* page : {&full, &progressive}) page->ShowTransactions({id});
  }
  // The row of the full list that holds the transaction of row `row` of the loading one.
  static int Twin(const CDunroDlg& full, const CDunroDlg& progressive, int row) {
    const QString id = progressive.Grid()->GetItemText(row, 5);
    for (int at = 1; at < full.Grid()->GetRowCount(); ++at)
      if (full.Grid()->GetItemText(at, 5) == id) return at;
    ADD_FAILURE() << "no twin for row " << row;
    return 0;
  }
  static void Select(CDunroDlg& full, CDunroDlg& progressive, int row) {
    full.Grid()->SelectRow(Twin(full, progressive, row));
    progressive.Grid()->SelectRow(row);
  }
  void ChangeAndPut(CDunroDlg& full, CDunroDlg& progressive, int row, const char* remark) {
    Select(full, progressive, row);
    const QString id = progressive.Grid()->GetItemText(row, 5);
    db.execDML("UPDATE DUNRO SET OBS = ? WHERE ID = " + id.toStdString(), {remark});
    for (CDunroDlg* page : {&full, &progressive}) page->ShowTransactions({id.toLongLong()});
  }
  // "Eliminar" on the loading page; the file then no longer holds the row, so
  // the other page only drops it from its grid, as "Eliminar" does.
  void Delete(CDunroDlg& full, CDunroDlg& progressive, int row) {
    const int twin = Twin(full, progressive, row);
    progressive.Grid()->SelectRow(row);
    prompt.answers = {true};
    QTest::mouseClick(progressive.DeleteButton(), Qt::LeftButton);
    full.Grid()->SelectRow(twin);
    full.Grid()->DeleteRow(twin);
  }
  static void Sort(CDunroDlg& full, CDunroDlg& progressive, int column) {
    for (CDunroDlg* page : {&full, &progressive}) {
      QHeaderView* header = page->Grid()->horizontalHeader();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
  }
  static void Type(CDunroDlg& full, CDunroDlg& progressive, const QString& text) {
    for (CDunroDlg* page : {&full, &progressive}) QTest::keyClicks(page->FilterField(), text);
  }

  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;

 private:
  NumberSeparators m_separators;
};

struct StartCase {
  const char* name;
  int transactions;
  // Done on both pages while the progressive one is still reading.
  std::function<void(JournalStartTest&, CDunroDlg& full, CDunroDlg& progressive)> meanwhile;
};

class JournalStartCases : public JournalStartTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(JournalStartCases, AProgressiveStartEndsAsAFullLoadWithTheSameEdits) {
  FillJournal(GetParam().transactions);
  AccountModel accounts(db);
  accounts.Reload();
  CDunroDlg full(db, accounts.Cache(), nullptr, JournalStart::Full);
  CDunroDlg progressive(db, accounts.Cache(), nullptr, JournalStart::Progressive);
  full.resize(800, 500);
  progressive.resize(800, 500);
  full.show();
  progressive.show();
  // The newest screenful is there at once, the end of the full list's order; a
  // longer journal is still being read.
  EXPECT_EQ(progressive.ListLoading(), GetParam().transactions + 1 > 200);
  const ListState fullStart = StateOf(full);
  const ListState start = StateOf(progressive);
  ASSERT_EQ(start.rows.size(), std::min<std::size_t>(fullStart.rows.size(), 200));
  EXPECT_TRUE(std::equal(start.rows.begin(), start.rows.end(), fullStart.rows.end() - start.rows.size()));

  if (GetParam().meanwhile) GetParam().meanwhile(*this, full, progressive);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !progressive.ListLoading(); }, 10000));
  EXPECT_EQ(StateOf(progressive), StateOf(full));
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();

  // Afterwards both go on alike.
  Type(full, progressive, QStringLiteral("2"));
  EXPECT_EQ(StateOf(progressive), StateOf(full));
}

INSTANTIATE_TEST_SUITE_P(
    Journals, JournalStartCases,
    ::testing::Values(
        StartCase{"Empty", 0, nullptr},
        StartCase{"FitsTheFirstScreenful", 50, nullptr},
        StartCase{"LongerThanTheFirstScreenful", 700, nullptr},
        StartCase{"EditsWhileLoading", 700,
                  [](JournalStartTest& t, CDunroDlg& full, CDunroDlg& progressive) {
                    t.AddAndPut(full, progressive, 5000, "2023-01-01", "nueva antes de todo");
                    t.ChangeAndPut(full, progressive, 3, "cambiada");
                    t.Delete(full, progressive, 5);
                    t.Select(full, progressive, 9);
                  }},
        StartCase{"SortAndFilterWhileLoading", 700,
                  [](JournalStartTest& t, CDunroDlg& full, CDunroDlg& progressive) {
                    t.Select(full, progressive, 2);
                    t.Sort(full, progressive, 4);
                    t.Type(full, progressive, QStringLiteral("compra 1"));
                    t.AddAndPut(full, progressive, 5001, "2030-01-01", "no coincide");
                    t.Sort(full, progressive, 3);
                    t.Sort(full, progressive, 3);
                  }}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The reading thread's connection cannot open the file (here it is no longer
// at its path; the page's own connection still holds it): the page reads the
// whole journal itself, once the thread's callback is over.
TEST_F(JournalStartTest, AReadingThreadThatCannotOpenTheFileLeavesThePageToReadItAll) {
  FillJournal(700);
  AccountModel accounts(db);
  accounts.Reload();
  std::filesystem::remove(dir.file("Dunro.db"));
  CDunroDlg progressive(db, accounts.Cache(), nullptr, JournalStart::Progressive);
  progressive.resize(800, 500);
  progressive.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !progressive.ListLoading(); }, 10000));
  QTest::qWait(0);  // the loader goes once control is back in the event loop
  EXPECT_EQ(progressive.Grid()->GetRowCount(), 702);  // the header and every transaction
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

}  // namespace

namespace {

// Saved through the editor while the rest of the journal is still being read:
// the new transaction is in the list once when the reading is done.
TEST_F(JournalStartTest, ATransactionAddedDuringTheBackgroundLoadAppearsOnce) {
  FillJournal(700);
  AccountModel accounts(db);
  accounts.Reload();
  CDunroDlg page(db, accounts.Cache(), nullptr, JournalStart::Progressive);
  page.resize(800, 500);
  page.show();
  ASSERT_TRUE(page.ListLoading());
  EXPECT_EQ(page.CurrentStore(), nullptr);  // not every transaction yet
  page.OnNew();
  CDlgInfoAdd* editor = page.Editor();
  ASSERT_NE(editor, nullptr);
  editor->DateField()->SetText("01/01/2023");
  editor->FromPicker()->SetText("Caja");
  editor->ToPicker()->SetText("Súper");
  editor->AmountField()->SetValue(12.5);
  editor->RemarkField()->SetRemark(QStringLiteral("durante la carga"));
  editor->OnOk();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.ListLoading(); }, 10000));
  int shown = 0;
  for (int row = 1; row < page.Grid()->GetRowCount(); ++row)
    if (page.Grid()->GetItemText(row, 4) == QStringLiteral("durante la carga")) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(page.Grid()->GetRowCount(), 703);  // the header, the journal and the new one
  // The write made during the load is in the rows read: they are the file's.
  ASSERT_NE(page.CurrentStore(), nullptr);
  EXPECT_EQ(page.CurrentStore()->size(), 702u);
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

}  // namespace

namespace {

// The rest of the journal is read once the first rows are painted; a page that
// is never painted (the window started in the tray) still gets it soon after.
TEST_F(JournalStartTest, TheRestIsReadEvenWhenThePageIsNeverPainted) {
  FillJournal(700);
  AccountModel accounts(db);
  accounts.Reload();
  CDunroDlg page(db, accounts.Cache(), nullptr, JournalStart::Progressive);
  EXPECT_TRUE(page.ListLoading());
  EXPECT_EQ(page.Grid()->GetRowCount(), 201);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.ListLoading(); }, 10000));
  EXPECT_EQ(page.Grid()->GetRowCount(), 702);  // the header and every transaction
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

}  // namespace
