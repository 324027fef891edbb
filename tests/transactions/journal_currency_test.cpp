// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "support/temp_dir.h"
#include "transactions/journal_currency.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"

namespace {

// A small book on disk, so that another connection can write to it.
struct Fixture {
  // Declared first so that it is destroyed last: the folder is deleted only after db and
  // everything built on it are gone.
  TempDir dir;
  CppSQLite3DB db;
  CAccountCache cache;
  std::unique_ptr<JournalStore> store;
  // Built from db, so it has to stay below it in the declaration order.
  JournalCurrency currency{db};

  Fixture() {
    db.open(dir.file("libro.db"));
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
               " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Caja', 1, 0, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-01-01', 1, 2, 10, ''), (2, '2024-01-02', 2, 1, 4.5, '')");
    db.hub().CheckOutside();
    cache.Reload(db);
    Read();
  }
  // The load must sit between the two calls. A change heard between them leaves the new store not
  // current, which one of the cases below relies on.
  void Read() {
    currency.ReadStarted();
    store = LoadJournalStore(db, cache, CurrentSeparators());
    currency.ReadFinished();
  }
  // Changes the file only, so the store stays behind until TakeIn(id). The id must be that of the
  // row the SQL changes, since nothing here derives it from the statement.
  void Write(const std::string& sql, std::int64_t id) {
    RecordedWrite write(db, "prueba");
    write.Touch(Table::Dunro, id);
    db.execDML(sql);
    write.Commit();
  }
  // Goes through a second connection and without a RecordedWrite, so callers follow it with
  // CheckOutside() on db's hub to have the change heard.
  void WriteFromOutside(const std::string& sql) {
    CppSQLite3DB other;
    other.open(dir.file("libro.db"));
    other.execDML(sql);
  }
  // Puts transaction `id` into the store as the file holds it, as the page shows a change.
  void TakeIn(std::int64_t id) {
    // Which side still has the id decides the step: both replace the row, only the file appends it
    // (a new id 3), only the store removes it (id 2 after its deletion), and neither does nothing.
    const std::optional<std::size_t> row = store->RowOfId(id);
    const std::optional<JournalEntry> entry = LoadJournalEntry(db, id);
    if (entry && row) store->Replace(*row, *entry, "x", "y");
    else if (entry) store->Append(*entry, "x", "y");
    else if (row) store->Remove(*row);
  }
};

// Each case starts from a store just read, with transactions 1 and 2, runs its act and compares
// the answer of Current() with the expected one.
TEST(JournalCurrencyTest, TheStoreIsCurrentOnlyWhileItHoldsWhatTheFileHolds) {
  const struct {
    const char* what;
    std::function<void(Fixture&)> act;
    bool current;
  } cases[] = {
      {"as read", [](Fixture&) {}, true},
      {"before a read has finished", [](Fixture& f) { f.currency.ReadStarted(); }, false},
      {"a change written and taken in",
       [](Fixture& f) {
         f.Write("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 1", 1);
         f.TakeIn(1);
       },
       true},
      {"a changed amount not taken in", [](Fixture& f) { f.Write("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 1", 1); },
       false},
      {"a changed account not taken in",
       [](Fixture& f) { f.Write("UPDATE DUNRO SET ACCOUNT_TO = 1 WHERE ID = 1", 1); }, false},
      {"a new transaction not taken in",
       [](Fixture& f) { f.Write("INSERT INTO DUNRO VALUES (3, '2024-01-03', 1, 2, 1, '')", 3); }, false},
      {"a new transaction taken in",
       [](Fixture& f) {
         f.Write("INSERT INTO DUNRO VALUES (3, '2024-01-03', 1, 2, 1, '')", 3);
         f.TakeIn(3);
       },
       true},
      {"a new transaction listed twice",
       [](Fixture& f) {
         f.Write("INSERT INTO DUNRO VALUES (3, '2024-01-03', 1, 2, 1, '')", 3);
         f.TakeIn(3);
         // The file now has three transactions and the store four rows. Each row matches its
         // transaction, so only comparing the counts can tell that one is listed twice.
         f.store->Append(*LoadJournalEntry(f.db, 3), "x", "y");
       },
       false},
      {"a deletion not taken in", [](Fixture& f) { f.Write("DELETE FROM DUNRO WHERE ID = 2", 2); }, false},
      {"a deletion taken in",
       [](Fixture& f) {
         f.Write("DELETE FROM DUNRO WHERE ID = 2", 2);
         f.TakeIn(2);
       },
       true},
      {"another program's change",
       [](Fixture& f) {
         f.WriteFromOutside("UPDATE DUNRO SET AMOUNT = 99 WHERE ID = 2");
         f.db.hub().CheckOutside();
       },
       false},
      {"another program's change, then a new read",
       [](Fixture& f) {
         f.WriteFromOutside("UPDATE DUNRO SET AMOUNT = 99 WHERE ID = 2");
         f.db.hub().CheckOutside();
         // The new load brings in the amount 99, and because the change was heard before
         // ReadStarted() it no longer counts against the store.
         f.Read();
       },
       true},
      {"another program's change heard while reading",
       [](Fixture& f) {
         f.currency.ReadStarted();
         f.WriteFromOutside("UPDATE DUNRO SET AMOUNT = 99 WHERE ID = 2");
         f.db.hub().CheckOutside();
         // This load comes after the outside write and so reads 99 already, yet the store must not
         // pass as current: a change heard during a read counts against it wherever the load had
         // got to.
         f.store = LoadJournalStore(f.db, f.cache, CurrentSeparators());
         f.currency.ReadFinished();
       },
       false},
      {"a row put by its texts while a write is to be checked",
       [](Fixture& f) {
         f.Write("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 1", 1);
         f.TakeIn(1);
         // Transaction 1 is taken in correctly, but the added row has nothing but empty texts and
         // stands for no transaction in the file.
         f.store->AppendTexts(std::vector<std::string>(kJournalColumnCount));
       },
       false},
  };
  // Each also after a first check: the file is counted at the first check only,
  // later ones keep that count from the rows each write added or removed.
  for (const bool checkedFirst : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (checkedFirst ? ", checked first" : ""));
      // A new book for each run, so that no case sees the writes of another.
      Fixture f;
      if (checkedFirst) {
        // Uses transaction 2 and takes the change in, so the store has to be current here. If it
        // is not, the assertion ends the whole test, as the cases after it would prove nothing.
        f.Write("UPDATE DUNRO SET AMOUNT = 12 WHERE ID = 2", 2);
        f.TakeIn(2);
        ASSERT_TRUE(f.currency.Current(*f.store));
      }
      c.act(f);
      EXPECT_EQ(f.currency.Current(*f.store), c.current);
    }
  }
}

// The count kept from one check to the next follows a deletion and a new row
// taken in, and still sees a row listed twice after them.
TEST(JournalCurrencyTest, TheCountKeptAcrossChecksFollowsEveryWrite) {
  Fixture f;
  f.Write("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 1", 1);
  f.TakeIn(1);
  ASSERT_TRUE(f.currency.Current(*f.store));
  // Both writes are made before either is taken in. The file goes from two transactions to one and
  // back to two, and the store follows with one row removed and one appended.
  f.Write("DELETE FROM DUNRO WHERE ID = 2", 2);
  f.Write("INSERT INTO DUNRO VALUES (4, '2024-01-04', 1, 2, 1, '')", 4);
  f.TakeIn(2);
  f.TakeIn(4);
  EXPECT_TRUE(f.currency.Current(*f.store));
  f.Write("INSERT INTO DUNRO VALUES (5, '2024-01-05', 1, 2, 1, '')", 5);
  f.TakeIn(5);
  // The file holds transactions 1, 4 and 5, while the store now has four rows, with 5 twice.
  f.store->Append(*LoadJournalEntry(f.db, 5), "x", "y");
  EXPECT_FALSE(f.currency.Current(*f.store));
}

TEST(JournalCurrencyTest, AWriteTakenInLaterMakesTheStoreCurrentAgain) {
  Fixture f;
  f.Write("UPDATE DUNRO SET AMOUNT = 11 WHERE ID = 1", 1);
  // A negative answer must not stick: the same store becomes current once the missing change is
  // taken in, without a new read.
  EXPECT_FALSE(f.currency.Current(*f.store));
  f.TakeIn(1);
  EXPECT_TRUE(f.currency.Current(*f.store));
  // Checked once: a later change of the rows by the list alone (its order) keeps it current.
  f.store->MoveRow(0, 1);
  EXPECT_TRUE(f.currency.Current(*f.store));
}

}  // namespace
