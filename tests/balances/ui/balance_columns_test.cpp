// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <map>
#include <tuple>
#include <vector>

#include "balances/ui/balance_columns.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "data/lock_wait.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "data/recorded_write.h"
#include "data/date_text.h"
#include "register/entry_state.h"
#include "register/reconciliation.h"
#include "register/state_writes.h"
#include "support/temp_dir.h"
#include "transactions/journal_store.h"
#include "transactions/current_journal.h"

namespace {

constexpr int kOwn = CBalanceColumns::kOwnColumn;
constexpr int kTotal = CBalanceColumns::kTotalColumn;

// Casa (EUR) holds Banco (USD, worth 2 EUR) and Caja (EUR); Sueldo is R+.
// Transactions: Sueldo -> Caja 100, Caja -> Banco 30 (15 USD).
class BalanceColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = CurrentSeparators();
    SetCurrentSeparators({",", "."});
    db.open(dir.file("Dunro.db"));
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 2.0)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 2, 0, 0), (2, 4, 'Caja', 1, 0, 0)");
    db.execDML(
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 1, 4, 100), (2, '2024-01-02', 4, 3, 30)");
    for (const auto& [id, parent, name] : std::vector<std::tuple<int, int, const char*>>{
             {1, 0, "Sueldo"}, {2, 0, "Casa"}, {3, 2, "Banco"}, {4, 2, "Caja"}}) {
      auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(name)});
      item->setData(0, Qt::UserRole, id);
      if (parent == 0) tree.addTopLevelItem(item);
      else Item(parent)->addChild(item);
      items[id] = item;
    }
    columns = new CBalanceColumns(db, tree);
    tree.resize(500, 300);
    tree.show();
    columns->Refresh();
  }
  void TearDown() override { SetCurrentSeparators(m_previous); }

  QTreeWidgetItem* Item(int id) { return items.at(id); }
  // What the hub tells of another program's change.
  void TellOutsideChange() {
    FileChange change;
    change.origin = ChangeOrigin::Outside;
    db.hub().Publish(change);
  }
  // A statement on DUNRO through the write path, as the program's writers do.
  void WriteTransaction(std::int64_t id, const std::string& sql) {
    RecordedWrite write(db, "cambio");
    write.Touch(Table::Dunro, id);
    db.execDML(sql);
    write.Commit();
  }
  QString Own(int id) { return Item(id)->text(kOwn); }
  QString Total(int id) { return Item(id)->text(kTotal); }

  TempDir dir;
  CppSQLite3DB db;
  QTreeWidget tree;
  CBalanceColumns* columns = nullptr;
  std::map<int, QTreeWidgetItem*> items;

 private:
  NumberSeparators m_previous;
};

TEST_F(BalanceColumnsTest, EachAccountShowsItsBalanceInItsCurrencyAndItsBranchInTheDefaultOne) {
  EXPECT_EQ(tree.headerItem()->text(kOwn), "Saldo");
  EXPECT_EQ(tree.headerItem()->text(kTotal), "Total (EUR)");
  EXPECT_EQ(Own(1), "100,00 EUR");
  EXPECT_EQ(Own(3), "15,00 USD");
  EXPECT_EQ(Own(4), "70,00 EUR");
  EXPECT_EQ(Own(2), "0,00 EUR");
  EXPECT_EQ(Total(2), "100,00");
  EXPECT_EQ(Total(3), "30,00");
  EXPECT_TRUE(Item(4)->toolTip(kOwn).isEmpty());
}

// The notice of one transaction changes the figures it touches and nothing
// else: a row written behind the program's back stays uncounted until the file
// is reported changed, which counts everything again.
TEST_F(BalanceColumnsTest, ATransactionNoticeUpdatesInPlaceAndAFileNoticeRecounts) {
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (9, '2024-01-09', 4, 1, 1)");
  WriteTransaction(2, "UPDATE DUNRO SET AMOUNT = 50 WHERE ID = 2");
  EXPECT_EQ(Own(4), "50,00 EUR");  // 100 - 50, without the unnoticed 1
  EXPECT_EQ(Own(3), "25,00 USD");
  EXPECT_EQ(Total(2), "100,00");
  EXPECT_EQ(Own(1), "100,00 EUR");

  TellOutsideChange();
  EXPECT_EQ(Own(4), "50,00 EUR");  // counted again once the writer is done
  QApplication::processEvents();
  EXPECT_EQ(Own(4), "49,00 EUR");
  EXPECT_EQ(Own(1), "99,00 EUR");
}

TEST_F(BalanceColumnsTest, AnotherProgramsWriteIsCountedWhenTheTreeIsShownAgain) {
  tree.hide();
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (9, '2024-01-09', 4, 2, 20)");
  columns->Refresh();
  EXPECT_EQ(Own(2), "20,00 EUR");
  EXPECT_EQ(Own(4), "50,00 EUR");
}

TEST_F(BalanceColumnsTest, AnAccountWithoutACurrencyShowsADashAndSaysWhy) {
  db.execDML("DELETE FROM CURRENCIES WHERE ID = 2");
  TellOutsideChange();
  QApplication::processEvents();
  for (const int column : {kOwn, kTotal}) {
    EXPECT_EQ(Item(3)->text(column), "—");
    EXPECT_TRUE(Item(3)->toolTip(column).startsWith("La moneda de la cuenta ya no existe")) << column;
  }
  // Casa's total goes on without Banco, and says so.
  EXPECT_EQ(Total(2), "70,00");
  EXPECT_EQ(Item(2)->toolTip(kTotal), "No suma 1 cuenta de la rama cuya moneda no se puede convertir.");
  // Caja's 30 went to Banco, which is still an account: it stays counted.
  EXPECT_EQ(Own(4), "70,00 EUR");
}

TEST_F(BalanceColumnsTest, ItemsTheTreeLostAreNotTouchedByLaterNotices) {
  delete Item(3);
  items.erase(3);
  WriteTransaction(9, "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (9, '2024-01-09', 4, 3, 10)");
  EXPECT_EQ(Own(4), "60,00 EUR");
  EXPECT_EQ(Total(2), "100,00");
}

// Stops the first wait for a lock at once, as "Detener" does.
class StopAtOnce : public LockWaitListener {
 public:
  bool KeepWaiting(std::chrono::milliseconds, std::chrono::milliseconds) override { return false; }
  void WaitOver() override {}
};

// A count that fails or is stopped leaves no figure of another state of the
// file and no blank cell that reads as zero: every cell says the figures were
// not counted, and the next showing counts them.
TEST_F(BalanceColumnsTest, ACountThatFailsOrIsStoppedSaysSoAndTheNextShowingCountsAgain) {
  const char* const ways[] = {"database error", "stopped lock wait"};
  for (const std::string way : ways) {
    SCOPED_TRACE(way);
    StopAtOnce stop;
    CppSQLite3DB other;
    if (way == "database error") {
      db.execDML("ALTER TABLE DUNRO RENAME TO DUNRO_AWAY");
    } else {
      db.setLockWaitListener(&stop);
      other.open(dir.file("Dunro.db"));
      other.execDML("BEGIN EXCLUSIVE");
    }
    TellOutsideChange();
    try {
      columns->Refresh();
      ADD_FAILURE() << "nothing thrown";
    } catch (const CppSQLite3Exception& error) {
      // A count only reads: the message must not speak of something unsaved.
      if (way == "stopped lock wait") {
        EXPECT_NE(DatabaseErrorText(error).sentence.find("No se han podido leer los datos"), std::string::npos);
      }
    }
    EXPECT_TRUE(columns->Stale());
    for (const int id : {1, 2, 3, 4}) {
      for (const int column : {kOwn, kTotal}) {
        EXPECT_EQ(Item(id)->text(column), "—") << id << " " << column;
        EXPECT_TRUE(Item(id)->toolTip(column).startsWith("Los saldos no se han calculado")) << id << " " << column;
      }
    }
    EXPECT_TRUE(tree.headerItem()->toolTip(kTotal).startsWith("Los saldos no se han calculado"));

    if (way == "database error") {
      db.execDML("ALTER TABLE DUNRO_AWAY RENAME TO DUNRO");
    } else {
      other.execDML("ROLLBACK");
      db.setLockWaitListener(nullptr);
    }
    columns->Refresh();
    EXPECT_FALSE(columns->Stale());
    EXPECT_EQ(Own(4), "70,00 EUR");
    EXPECT_EQ(Total(2), "100,00");
    EXPECT_TRUE(Item(4)->toolTip(kOwn).isEmpty());
    EXPECT_TRUE(tree.headerItem()->toolTip(kTotal).isEmpty());
  }
}

// A state written through the write path marks the account and its tooltip
// says why; finishing a reconciliation takes the mark off and names its date.
TEST_F(BalanceColumnsTest, SaldoMarksAnAccountWhoseClearedRowsWaitForAReconciliation) {
  EXPECT_TRUE(Item(4)->icon(kOwn).isNull());
  WriteState(db, 1, 4, EntryState::None, EntryState::Cleared);
  EXPECT_FALSE(Item(4)->icon(kOwn).isNull());
  EXPECT_EQ(Item(4)->toolTip(kOwn), "1 transacción conciliada con el banco espera a una conciliación.");
  EXPECT_TRUE(Item(3)->icon(kOwn).isNull());
  {
    RecordedWrite write(db, "la conciliación");
    StoreState(db, write, 1, 4, EntryState::Reconciled);
    StoreReconciliation(db, write, {4, ToStoredDate(TodayText()), 100});
    write.Commit();
  }
  EXPECT_TRUE(Item(4)->icon(kOwn).isNull());
  EXPECT_EQ(Item(4)->toolTip(kOwn), "Última conciliación: " + QString::fromStdString(TodayText()));
}

// The rows the journal list holds stand in for the file when they are
// current. Here they differ from the file on purpose, to tell where a figure
// was counted from.
TEST_F(BalanceColumnsTest, ARecountTakesTheJournalsRowsWhenTheyAreCurrentAndTheFileOtherwise) {
  struct Journal : CurrentJournal {
    const JournalStore* rows = nullptr;
    const JournalStore* CurrentStore() override { return rows; }
  } journal;
  JournalStore held;
  held.Append(JournalEntry{1, "2024-01-01", 1, 4, 40.0, ""}, "Sueldo", "Caja");
  JournalStore withTexts;
  withTexts.Append(JournalEntry{1, "2024-01-01", 1, 4, 40.0, ""}, "Sueldo", "Caja");
  withTexts.AppendTexts(std::vector<std::string>{"2024-01-02", "Caja", "Banco", "treinta", "", "2"}, 4, 3);
  const struct {
    const char* what;
    const JournalStore* rows;
    const char* caja;
  } cases[] = {
      {"the rows are current", &held, "40,00 EUR"},
      {"they are not", nullptr, "70,00 EUR"},
      {"a row has no number to count", &withTexts, "70,00 EUR"},
  };
  columns->SetJournal(&journal);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    journal.rows = c.rows;
    columns->MarkStale();
    QApplication::processEvents();
    EXPECT_EQ(Own(4), c.caja);
    EXPECT_TRUE(Item(4)->toolTip(kOwn).isEmpty());
  }
  columns->SetJournal(nullptr);
}

}  // namespace
