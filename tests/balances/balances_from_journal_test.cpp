// SPDX-License-Identifier: GPL-3.0-or-later
// The balances counted from the rows the journal list holds are the ones
// counted from the file, exactly, as the file goes through the program's
// writes, their undo and another program's writes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_cache.h"
#include "balances/balance_book.h"
#include "balances/transaction_move.h"
#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "support/temp_dir.h"
#include "transactions/journal_currency.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"
#include "undo/undo_history.h"

namespace {

// A few hundred rows with cents, dated out of ID order, so that the list's
// order is not the file's and sums of plain doubles would differ in their
// last bits between the two.
constexpr const char* kManyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
    " INSERT INTO DUNRO SELECT i, printf('2024-%02d-%02d', 1 + (i * 7) % 12, 1 + (i * 13) % 28),"
    " 1 + (i * 5) % 6, 1 + (i * 11) % 7, ((i * 3733) % 100000) / 100.0 + 0.01, 'Fila ' || i FROM n";

struct Book {
  const char* what;
  std::vector<const char*> rows;
};

// Accounts: (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS).
const std::vector<Book>& Books() {
  static const std::vector<Book> books = {
      {"two currencies, an income, a folder with a dollar member, received amounts",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Cuenta USD', 2, 0, 0), (0, 5, 'Comida', 1, 0, 1), (0, 6, 'Viajes', 2, 0, 1),"
        " (1, 7, 'Intereses', 1, 1, 0)",
        kManyRows, kCreateReceived.data(),
        "INSERT INTO DUNRO_TO_AMOUNT SELECT ID, round(AMOUNT * 1.087, 2) FROM DUNRO"
        " WHERE ACCOUNT_TO IN (4, 6) AND ACCOUNT_FROM NOT IN (4, 6) AND ID % 3 = 0",
        "INSERT INTO DUNRO_TO_AMOUNT VALUES (9000, 5)"}},
      {"what the rules leave out: no currency, factor 0, a missing account, NULL and text amounts",
       {"INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 0, 2.0), (2, 'Cero', 'CER', 0, 0.0),"
        " (3, 'Libra', 'GBP', 1, 1.1725)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Ventas', 1, 1, 0), (0, 2, 'Activo', 3, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Sin moneda', 0, 0, 0), (2, 5, 'Nula', 2, 0, 0), (0, 6, 'Gastos', 3, 0, 1),"
        " (40, 7, 'Huérfana', 1, 0, 0)",
        kManyRows,
        "UPDATE DUNRO SET ACCOUNT_TO = 99 WHERE ID % 17 = 0",
        "UPDATE DUNRO SET AMOUNT = NULL WHERE ID % 29 = 0",
        "UPDATE DUNRO SET AMOUNT = '12,5' WHERE ID % 31 = 0"}},
      {"no transactions", {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                           "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                           " (0, 1, 'Banco', 1, 0, 0), (1, 2, 'Caja', 1, 0, 0)"}},
  };
  return books;
}

// What the Transacciones page does with a change it shows: each transaction
// of it is put into the store as the file holds it now, or taken out.
class PageStandIn : public ChangeListener {
 public:
  PageStandIn(CppSQLite3DB& db, const CAccountCache& cache, JournalStore& store)
      : m_db(db), m_cache(cache), m_store(store) {}
  void FileChanged(const FileChange& change) override { m_last = change; }
  void TakeInLast() {
    for (const std::int64_t id : m_last.Ids(Table::Dunro)) {
      const std::optional<std::size_t> row = m_store.RowOfId(id);
      const std::optional<JournalEntry> entry = LoadJournalEntry(m_db, id);
      const std::string from = AccountListName(m_cache, entry ? entry->from : 0);
      const std::string to = AccountListName(m_cache, entry ? entry->to : 0);
      if (entry && row) m_store.Replace(*row, *entry, from, to);
      else if (entry) m_store.Append(*entry, from, to);
      else if (row) m_store.Remove(*row);
    }
  }

 private:
  CppSQLite3DB& m_db;
  const CAccountCache& m_cache;
  JournalStore& m_store;
  FileChange m_last;
};

// What the Cuentas page does between recounts: each written transaction moves the book.
class Updated : public ChangeListener {
 public:
  Updated(CppSQLite3DB& db, BalanceBook& book) : m_db(db), m_book(book) {}
  void FileChanged(const FileChange& change) override {
    if (change.FromOutside()) {
      m_book.Recount(m_db);
      return;
    }
    for (const auto& [before, after] : TransactionMovesOf(m_db, change)) m_book.Apply(before, after);
  }

 private:
  CppSQLite3DB& m_db;
  BalanceBook& m_book;
};

void ExpectSameBook(const BalanceBook& actual, const BalanceBook& expected, const CAccountCache& cache) {
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_EQ(actual.TotalsCurrencyName(), expected.TotalsCurrencyName());
  EXPECT_EQ(actual.TotalsCurrencyAbr(), expected.TotalsCurrencyAbr());
  EXPECT_EQ(actual.TotalsProblem(), expected.TotalsProblem());
  for (const Citemkey& account : cache.Entries()) {
    SCOPED_TRACE(account.NAME);
    const AccountBalance* a = actual.Find(account.ID);
    const AccountBalance* e = expected.Find(account.ID);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(e, nullptr);
    // Bit for bit: the same figure, not a near one.
    EXPECT_EQ(a->own, e->own);
    EXPECT_EQ(a->total, e->total);
    EXPECT_EQ(a->currencyAbr, e->currencyAbr);
    EXPECT_EQ(a->leftOutNoCurrency, e->leftOutNoCurrency);
    EXPECT_EQ(a->leftOutMissingAccount, e->leftOutMissingAccount);
    EXPECT_EQ(a->accountsLeftOut, e->accountsLeftOut);
  }
}

// One step of the file's life, and whether the page takes it in (the outside
// change is taken in by reading the journal again).
struct Step {
  const char* what;
  enum { Write, Undo, Redo, Outside } kind;
  std::vector<std::string> sql;  // for Write and Outside
  std::optional<std::pair<std::int64_t, double>> received;  // a received amount the write keeps
};

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"an edit of amount and accounts",
       Step::Write,
       {"UPDATE DUNRO SET AMOUNT = 1234.56, ACCOUNT_FROM = 3, ACCOUNT_TO = 4 WHERE ID = 10"},
       std::pair<std::int64_t, double>{10, 1342.51}},
      {"a new transaction and a deleted one",
       Step::Write,
       {"INSERT INTO DUNRO VALUES (401, '2024-06-30', 1, 3, 0.07, 'Nueva')", "DELETE FROM DUNRO WHERE ID = 33"},
       std::nullopt},
      {"the undo of the last write", Step::Undo, {}, std::nullopt},
      {"the undo of the first write", Step::Undo, {}, std::nullopt},
      {"its redo", Step::Redo, {}, std::nullopt},
      {"another program's writes",
       Step::Outside,
       {"UPDATE DUNRO SET AMOUNT = AMOUNT + 0.1 WHERE ID % 4 = 0", "DELETE FROM DUNRO WHERE ID = 5",
        "INSERT INTO DUNRO VALUES (500, '2023-01-01', 2, 6, 99.99, 'Fuera')"},
       std::nullopt},
  };
  return steps;
}

void Write(CppSQLite3DB& db, const Step& step) {
  RecordedWrite write(db, step.what);
  for (const std::int64_t id : {10, 33, 401}) write.Touch(Table::Dunro, id);
  for (const std::string& sql : step.sql) db.execDML(sql);
  if (step.received) WriteReceivedAmount(write, db, step.received->first, step.received->second);
  write.Commit();
}

void WriteFromOutside(const std::string& path, const Step& step) {
  CppSQLite3DB other;
  other.open(path);
  for (const std::string& sql : step.sql) other.execDML(sql);
  if (HasReceivedTable(other)) other.execDML("UPDATE DUNRO_TO_AMOUNT SET AMOUNT = AMOUNT + 1 WHERE ID % 2 = 0");
}

TEST(BalancesFromJournalTest, TheRowsTheListHoldsGiveTheFilesFiguresThroughWritesUndoAndOutsideChanges) {
  for (const Book& book : Books()) {
    SCOPED_TRACE(book.what);
    TempDir dir;
    const std::string path = dir.file("libro.db");
    CppSQLite3DB db;
    db.open(path);
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    for (const char* row : book.rows) db.execDML(row);
    db.hub().CheckOutside();  // learns the version
    CAccountCache cache;
    cache.Reload(db);
    UndoHistory history;
    ChangeSubscription historyListening(db.hub(), history);
    JournalCurrency currency(db);
    currency.ReadStarted();
    std::unique_ptr<JournalStore> store = LoadJournalStore(db, cache, CurrentSeparators());
    currency.ReadFinished();
    PageStandIn page(db, cache, *store);
    ChangeSubscription pageListening(db.hub(), page);
    BalanceBook updated;
    updated.Recount(db);
    Updated cuentas(db, updated);
    ChangeSubscription cuentasListening(db.hub(), cuentas);

    const auto expectSame = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_TRUE(currency.Current(*store));
      BalanceBook fromFile;
      fromFile.Recount(db);
      BalanceBook fromRows;
      ASSERT_TRUE(fromRows.Recount(db, *store));
      ExpectSameBook(fromRows, fromFile, cache);
      // The updates one transaction at a time land on the very same figures.
      ExpectSameBook(updated, fromFile, cache);
    };
    expectSame("as read");
    for (const Step& step : Steps()) {
      SCOPED_TRACE(step.what);
      switch (step.kind) {
        case Step::Write: Write(db, step); break;
        case Step::Undo: history.Undo(db); break;
        case Step::Redo: history.Redo(db); break;
        case Step::Outside:
          WriteFromOutside(path, step);
          ASSERT_TRUE(db.hub().CheckOutside());
          break;
      }
      if (step.kind == Step::Outside) {
        // The rows held are another state of the file until they are read again.
        EXPECT_FALSE(currency.Current(*store));
        currency.ReadStarted();
        *store = std::move(*LoadJournalStore(db, cache, CurrentSeparators()));
        currency.ReadFinished();
      } else {
        page.TakeInLast();
      }
      expectSame("after the step");
    }
  }
}

// A row whose texts its numbers do not give is left to a count of the file.
TEST(BalancesFromJournalTest, RowsWithTextsOfTheirOwnAreNotCounted) {
  CppSQLite3DB db;
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  for (const char* row : Books()[2].rows) db.execDML(row);
  const struct {
    const char* what;
    std::function<void(JournalStore&)> add;
  } cases[] = {
      {"an ID that is no number",
       [](JournalStore& s) { s.AppendTexts(std::vector<std::string>{"2024-01-01", "Banco", "Caja", "5", "", "x"}, 1, 2); }},
      {"an amount that is no number",
       [](JournalStore& s) { s.AppendTexts(std::vector<std::string>{"2024-01-01", "Banco", "Caja", "cinco", "", "7"}, 1, 2); }},
      {"a date in another form", [](JournalStore& s) { s.Append(JournalEntry{7, "5/1/2024", 1, 2, 5.0, ""}, "Banco", "Caja"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalStore store;
    store.Append(JournalEntry{1, "2024-01-01", 1, 2, 3.0, ""}, "Banco", "Caja");
    c.add(store);
    BalanceBook book;
    EXPECT_FALSE(book.Recount(db, store));
    EXPECT_TRUE(book.empty());
  }
}

}  // namespace
