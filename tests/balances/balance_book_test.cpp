// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "balances/balance_book.h"
#include "balances/balance_text.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/change_hub.h"
#include "data/schema.h"
#include "currencies/conversion_rules.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// A book: the rows of the three tables, and a transfer between two accounts of
// one branch, which must leave the branch's total as it was.
struct Book {
  // Shown by SCOPED_TRACE to tell which book failed.
  const char* what;
  // Whole SQL statements, run in order after the tables are made.
  std::vector<const char*> rows;
  // The ID of a folder that holds both ends of `transfer`, or is itself one of them.
  std::int64_t branch;
  // Source, destination and amount, with nothing in the last field. The source needs a balance
  // that can be shown, since a test checks that it moves.
  TransactionMove transfer;
  // False for a book where each folder has some member that cannot be converted; the check that at
  // least one folder was compared is then skipped.
  bool hasConvertibleFolder = true;  // a folder whose whole branch converts
};

// Gives the test a fresh database in memory. The table of received amounts is not among the three
// made here: a test that needs it adds its statement to the rows or has a RecordedWrite make it.
void Fill(CppSQLite3DB& db, const std::vector<const char*>& rows) {
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  for (const char* row : rows) db.execDML(row);
}

// Accounts: (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS).
const std::vector<Book>& Books() {
  // Built once and shared by the tests. Several of them pick a book by its index, and the
  // statements in Writes() are worded for the third, so a new book belongs at the end.
  static const std::vector<Book> books = {
      {"one currency: income, a branch of two, an expense",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Caja', 1, 0, 0), (0, 5, 'Comida', 1, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-31', 1, 3, 1500), (2, '2024-02-01', 3, 4, 200), (3, '2024-02-03', 4, 5, 35.5),"
        " (4, '2023-12-30', 3, 5, 80.25), (5, '2024-03-01', 2, 5, 10)"},
       2,
       {3, 4, 99.99, std::nullopt}},
      {"three currencies: amounts in the source's currency, totals in the default one",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 0, 1.0), (2, 'Dólar', 'USD', 1, 0.92),"
        " (3, 'Libra', 'GBP', 0, 1.1725)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 2, 1, 0), (0, 2, 'Cuentas', 1, 0, 0), (2, 3, 'Cuenta €', 1, 0, 0),"
        " (2, 4, 'Cuenta $', 2, 0, 0), (4, 5, 'Ahorro £', 3, 0, 0), (0, 6, 'Viajes', 3, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 1, 4, 3000), (2, '2024-01-02', 4, 3, 1000), (3, '2024-01-03', 3, 5, 400.4),"
        " (4, '2024-01-04', 5, 6, 120), (5, '2024-01-05', 4, 6, 77.77), (6, '2024-01-06', 1, 3, 12.34)"},
       2,
       {5, 3, 50, std::nullopt}},
      {"what the rules leave out: no currency, factor 0, a missing account, a NULL amount",
       {"INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0), (2, 'Cero', 'CER', 0, 0.0),"
        " (3, 'Vieja', 'VIE', 0, -1.5)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Ventas', 1, 1, 0), (0, 2, 'Activo', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Sin moneda', 0, 0, 0), (2, 5, 'Borrada', 7, 0, 0), (2, 6, 'Nula', 2, 0, 0),"
        " (0, 8, 'Gastos', 1, 0, 1), (0, 9, 'Negativa', 3, 0, 0)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 1, 3, 500), (2, '2024-01-02', 3, 4, 60), (3, '2024-01-03', 4, 3, 25),"
        " (4, '2024-01-04', 5, 8, 9), (5, '2024-01-05', 3, 99, 11), (6, '2024-01-06', 98, 3, 13),"
        " (7, '2024-01-07', 3, 6, 7), (8, '2024-01-08', 6, 8, 3), (9, '2024-01-09', 3, 8, NULL),"
        " (10, '2024-01-10', 2, 8, 1.5), (11, '2024-01-11', 9, 3, 4), (12, '2024-01-12', 3, 9, 6)"},
       2,
       {3, 2, 40, std::nullopt},
       false},
      {"a deep branch and an account whose parent is gone",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Raíz', 1, 0, 0), (1, 2, 'Nivel 1', 2, 0, 0), (2, 3, 'Nivel 2', 1, 0, 0),"
        " (3, 4, 'Nivel 3', 2, 0, 0), (50, 5, 'Huérfana', 1, 0, 0), (0, 8, 'Fuera', 1, 0, 0)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 8, 4, 100), (2, '2024-01-02', 4, 1, 30), (3, '2024-01-03', 2, 8, 5),"
        " (4, '2024-01-04', 8, 5, 40), (5, '2024-01-05', 1, 8, 3), (6, '2024-01-06', 3, 2, 8)"},
       1,
       {4, 3, 12, std::nullopt}},
      {"an income branch: R+ members under an R+ folder, and a normal account inside it",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Ingresos', 1, 1, 0), (1, 2, 'Sueldo', 1, 1, 0), (1, 3, 'Intereses', 1, 1, 0),"
        " (1, 4, 'Puente', 1, 0, 0), (0, 5, 'Banco', 1, 0, 0)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 2, 5, 2000), (2, '2024-01-02', 3, 5, 4.2), (3, '2024-01-03', 2, 4, 100),"
        " (4, '2024-01-04', 4, 5, 60)"},
       1,
       {2, 4, 500, std::nullopt}},
      {"a household: a folder of three, transfers inside, in and out, a dollar account outside",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Activos', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Caja', 1, 0, 0), (2, 5, 'Hucha', 1, 0, 0), (0, 6, 'Cuenta USD', 2, 0, 0),"
        " (0, 7, 'Comida', 1, 0, 1), (0, 8, 'Viajes', 2, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-02', 1, 3, 1800), (2, '2024-01-05', 3, 4, 200), (3, '2024-01-06', 4, 7, 23.17),"
        " (4, '2024-01-20', 3, 6, 100), (5, '2024-02-01', 6, 5, 50), (6, '2024-02-03', 5, 3, 10),"
        " (7, '2024-02-10', 6, 8, 12.5), (8, '2024-03-01', 4, 4, 5)"},
       2,
       {3, 5, 75, std::nullopt}},
  };
  return books;
}

// Used between a leaf's balance and the statistics, and between two books. The folder checks allow
// 1e-6 instead, as they add up several converted amounts, perhaps in another order, and each step
// can round differently.
constexpr double kTolerance = 1e-9;

// An account that names itself as its parent has no child by that alone, hence the second
// condition; otherwise it would be taken for a folder.
bool HasChildren(const CAccountCache& cache, std::int64_t id) {
  for (const Citemkey& entry : cache.Entries())
    if (entry.ID_PARENT == id && entry.ID != id) return true;
  return false;
}

// The join finds no row when the account's currency does not exist, as for ID_CUR 0 or 7 in the
// third book. The caller expects the statistics to refuse those accounts.
std::string CurrencyNameOf(CppSQLite3DB& db, std::int64_t accountId) {
  CppSQLite3Query query = db.execQuery(
      "SELECT C.NAME FROM ACCOUNTS A JOIN CURRENCIES C ON C.ID = A.ID_CUR WHERE A.ID = " + std::to_string(accountId));
  return query.getStringField(0);
}

// Turns a figure back to what came in minus what went out. An RPLUS account is shown with its sign
// reversed: a salary account that paid out 1500 is shown as 1500 and counts as -1500 here. Sums
// over a branch and the statistics' totals need the unreversed sign.
double Unreversed(double shown, const Citemkey& account) { return account.RPLUS != 0 ? -shown : shown; }

// True when every account of the branch of `id` has a currency that converts:
// the statistics then count every transaction the branch's total counts.
bool WholeBranchConverts(const CAccountCache& cache, std::int64_t id) {
  // The subtree includes the account itself, so a folder with a bad currency of its own fails too.
  // One unconvertible member is enough for false.
  for (const std::int64_t member : AccountSubtree(cache, id)) {
    const Citemkey* account = cache.Find(member);
    if (account != nullptr && !CanConvert(*account)) return false;
  }
  return true;
}

// The statistics' "Total" over all dates is what Cuentas shows: for a leaf its
// balance in its own currency, for a folder its Total column in the totals
// currency (a transfer inside the folder counts in neither).
TEST(BalanceBookTest, TheStatisticsTotalOfAnAccountIsWhatCuentasShows) {
  for (const Book& book : Books()) {
    SCOPED_TRACE(book.what);
    CppSQLite3DB db;
    Fill(db, book.rows);
    BalanceBook balances;
    balances.Recount(db);
    CAccountCache cache;
    cache.Reload(db);
    // Every account must have an entry in the book, even one without movements or without a
    // currency.
    ASSERT_EQ(balances.size(), cache.size());
    int folders = 0;
    for (const Citemkey& account : cache.Entries()) {
      SCOPED_TRACE(account.NAME);
      const AccountBalance* balance = balances.Find(account.ID);
      ASSERT_NE(balance, nullptr);
      if (HasChildren(cache, account.ID)) {
        // Where a member does not convert, the two sides may count different transactions, so the
        // comparison would prove nothing.
        if (!WholeBranchConverts(cache, account.ID)) continue;
        ++folders;
        // The two empty texts leave the dates open, and the Total grouping puts the whole period
        // in one row.
        const StatsResult stats =
            ComputeStats(db, cache, {"", "", account.NAME, balances.TotalsCurrencyName(), StatsGrouping::Total});
        ASSERT_FALSE(stats.Refused()) << stats.message;
        ASSERT_TRUE(balance->total.value.has_value()) << balance->total.reason;
        // No row at all means that no transaction was counted, which equals a balance of 0.
        const double total = stats.rows.empty() ? 0.0 : stats.rows.front().total;
        EXPECT_NEAR(Unreversed(*balance->total.value, account), total, 1e-6);
        continue;
      }
      // A leaf is asked for in its own currency, so this compares `own`, while the folder above
      // compares `total` in the totals currency.
      const StatsResult stats =
          ComputeStats(db, cache, {"", "", account.NAME, CurrencyNameOf(db, account.ID), StatsGrouping::Total});
      if (stats.Refused()) {
        // No currency the statistics could show it in: no balance either.
        EXPECT_FALSE(balance->own.value.has_value());
        // The page has to be able to say why there is no figure, so the reason can't be empty.
        EXPECT_FALSE(balance->own.reason.empty());
        continue;
      }
      ASSERT_TRUE(balance->own.value.has_value()) << balance->own.reason;
      const double total = stats.rows.empty() ? 0.0 : stats.rows.front().total;
      EXPECT_NEAR(Unreversed(*balance->own.value, account), total, kTolerance);
      // Both sides must also agree on how many transactions they left out and for which cause, or
      // equal sums could hide a different selection.
      EXPECT_EQ(balance->leftOutNoCurrency, stats.leftOutNoCurrency);
      EXPECT_EQ(balance->leftOutMissingAccount, stats.leftOutMissingAccount);
    }
    // Guards against a test that passes because every folder was skipped above.
    if (book.hasConvertibleFolder) {
      EXPECT_GT(folders, 0);
    }
  }
}

// total(folder) = its own balance + each member's total, all in the totals currency.
void ExpectFoldersAddUp(CppSQLite3DB& db, const BalanceBook& balances) {
  CAccountCache cache;
  cache.Reload(db);
  // The factor is read from the file and not from the book, so the expected sum does not lean on
  // the code under test.
  CppSQLite3Query query = db.execQuery("SELECT CONVERSION FROM CURRENCIES WHERE NAME = ?",
                                       {balances.TotalsCurrencyName()});
  const double totalsFactor = query.getFloatField(0);
  for (const Citemkey& folder : cache.Entries()) {
    if (!HasChildren(cache, folder.ID)) continue;
    SCOPED_TRACE(folder.NAME);
    const AccountBalance* balance = balances.Find(folder.ID);
    ASSERT_TRUE(balance->total.value.has_value()) << balance->total.reason;
    double expected = 0.0;
    // An amount goes through the common unit: own figure times the folder's factor, divided by the
    // factor of the totals currency. With euros at 1.0 and totals in dollars at 0.92, 460 euros
    // become 460 * 1.0 / 0.92 = 500 dollars.
    if (balance->own.value) expected += Unreversed(*balance->own.value, folder) * folder.CONV / totalsFactor;
    for (const Citemkey& member : cache.Entries()) {
      // Direct members only: each one's total already holds everything below it, so adding
      // grandchildren would count them twice.
      if (member.ID_PARENT != folder.ID || member.ID == folder.ID) continue;
      const AccountBalance* memberBalance = balances.Find(member.ID);
      // A member without a total adds nothing, and the folder must still have a figure for the
      // rest.
      if (memberBalance->total.value) expected += Unreversed(*memberBalance->total.value, member);
    }
    EXPECT_NEAR(Unreversed(*balance->total.value, folder), expected, 1e-6);
  }
}

TEST(BalanceBookTest, AFolderAddsItsMembersAndATransferInsideLeavesItUnchanged) {
  for (const Book& book : Books()) {
    SCOPED_TRACE(book.what);
    CppSQLite3DB db;
    Fill(db, book.rows);
    BalanceBook balances;
    balances.Recount(db);
    ExpectFoldersAddUp(db, balances);

    // Copied, because the recount further down replaces the figures in the book that Find points
    // into.
    const AccountBalance before = *balances.Find(book.branch);
    const BalanceFigure sourceBefore = balances.Find(book.transfer.from)->own;
    // ID 1000 lies above those used in the books, so the insert can't clash with a row.
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1000, '2024-06-01', " +
               std::to_string(book.transfer.from) + ", " + std::to_string(book.transfer.to) + ", " +
               AmountLiteral(book.transfer.amount) + ")");
    balances.Recount(db);
    ExpectFoldersAddUp(db, balances);
    const AccountBalance& after = *balances.Find(book.branch);
    ASSERT_TRUE(after.total.value.has_value());
    EXPECT_NEAR(*after.total.value, *before.total.value, 1e-6);
    // The source's own balance must move. Without this check, a transfer that was ignored
    // altogether would also leave the branch's total unchanged and the test would pass.
    EXPECT_NE(balances.Find(book.transfer.from)->own, sourceBefore);
  }
}

// The ASSERT comes first because the values are read just after it. It ends this helper alone and
// the caller goes on; when neither side has a figure, the reasons still have to match.
void ExpectSameFigures(const BalanceFigure& actual, const BalanceFigure& expected) {
  ASSERT_EQ(actual.value.has_value(), expected.value.has_value()) << actual.reason << " / " << expected.reason;
  if (expected.value) {
    EXPECT_NEAR(*actual.value, *expected.value, kTolerance);
  }
  EXPECT_EQ(actual.reason, expected.reason);
}

void ExpectSameBalance(const AccountBalance& actual, const AccountBalance& expected) {
  SCOPED_TRACE(expected.id);
  ExpectSameFigures(actual.own, expected.own);
  ExpectSameFigures(actual.total, expected.total);
  EXPECT_EQ(actual.leftOutNoCurrency, expected.leftOutNoCurrency);
  EXPECT_EQ(actual.leftOutMissingAccount, expected.leftOutMissingAccount);
  EXPECT_EQ(actual.accountsLeftOut, expected.accountsLeftOut);
}

// The same comparison as a yes or no, used to learn which accounts a write moved. It leaves
// accountsLeftOut aside: that depends on the currencies of the accounts, which a write to the
// journal does not alter.
bool Differs(const AccountBalance& a, const AccountBalance& b) {
  const auto near = [](const BalanceFigure& x, const BalanceFigure& y) {
    if (x.value.has_value() != y.value.has_value() || x.reason != y.reason) return false;
    return !x.value || std::fabs(*x.value - *y.value) <= kTolerance;
  };
  return !near(a.own, b.own) || !near(a.total, b.total) || a.leftOutNoCurrency != b.leftOutNoCurrency ||
         a.leftOutMissingAccount != b.leftOutMissingAccount;
}

// One write to the journal: the statement and the row it touches.
struct Write {
  const char* what;
  // The transaction's ID, used to read the row before and after the statement.
  std::int64_t id;
  const char* sql;
};

const std::vector<Write>& Writes() {
  // The descriptions fit the third book, where account 4 has no currency and transaction 5 goes to
  // the missing account 99. In other books a statement can mean something else, such as naming an
  // account 8 they don't have, and must still match a recount. The new rows use INSERT OR REPLACE
  // so that the list can be run several times over one file.
  static const std::vector<Write> writes = {
      {"a new row", 50, "INSERT OR REPLACE INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (50, '2024-05-01', 1, 3, 100)"},
      {"another amount and other accounts", 1, "UPDATE DUNRO SET ACCOUNT_FROM = 2, ACCOUNT_TO = 3, AMOUNT = 77.7 WHERE ID = 1"},
      {"a source whose amounts cannot be converted", 2, "UPDATE DUNRO SET ACCOUNT_FROM = 4 WHERE ID = 2"},
      {"a deleted row", 3, "DELETE FROM DUNRO WHERE ID = 3"},
      {"a new row into an account that does not exist", 51,
       "INSERT OR REPLACE INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (51, '2024-05-01', 3, 99, 5)"},
      {"a missing account mended", 5, "UPDATE DUNRO SET ACCOUNT_TO = 8 WHERE ID = 5"},
      {"a transfer from an account to itself", 52,
       "INSERT OR REPLACE INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (52, '2024-05-01', 3, 3, 10)"},
      {"a NULL amount", 4, "UPDATE DUNRO SET AMOUNT = NULL WHERE ID = 4"},
      {"a row that is not there", 77, "DELETE FROM DUNRO WHERE ID = 77"},
  };
  return writes;
}

// Writes the row and tells the book as a writer does, then compares it with a
// book counted afresh from the file; every account whose figures moved must be
// among those the update reported.
void ApplyAndCompare(CppSQLite3DB& db, BalanceBook& book, const Write& write) {
  // A copy taken before the update, needed later to tell which accounts have moved.
  const BalanceBook old = book;
  // Has to be read before the statement runs, since the old row can't be recovered afterwards. It
  // is empty for a new row, as the second reading is for a deleted one.
  const std::optional<TransactionMove> before = ReadTransactionMove(db, write.id);
  db.execDML(write.sql);
  const std::vector<std::int64_t> changed = book.Apply(before, ReadTransactionMove(db, write.id));
  // Counted from the file alone, this book is the reference for the one that was updated.
  BalanceBook counted;
  counted.Recount(db);
  ASSERT_EQ(book.size(), counted.size());
  const std::set<std::int64_t> reported(changed.begin(), changed.end());
  CAccountCache cache;
  cache.Reload(db);
  for (const Citemkey& account : cache.Entries()) {
    ExpectSameBalance(*book.Find(account.ID), *counted.Find(account.ID));
    // Checked one way: an account that moved has to be reported, while one reported without having
    // moved is allowed. A move missing from the report could leave an old figure on the screen.
    if (Differs(*old.Find(account.ID), *counted.Find(account.ID))) {
      EXPECT_TRUE(reported.count(account.ID)) << account.NAME << " changed but was not reported";
    }
  }
}

TEST(BalanceBookTest, AnUpdateForOneWrittenTransactionEqualsAFullRecount) {
  // These three books have more than one currency, which is where an update and a recount could
  // part. Each write gets a fresh database, so a failure points to that write alone.
  for (const size_t bookIndex : {size_t{1}, size_t{2}, size_t{3}}) {
    const Book& book = Books()[bookIndex];
    SCOPED_TRACE(book.what);
    for (const Write& write : Writes()) {
      SCOPED_TRACE(write.what);
      CppSQLite3DB db;
      Fill(db, book.rows);
      BalanceBook balances;
      balances.Recount(db);
      ApplyAndCompare(db, balances, write);
    }
  }
}

// Here one book takes all the updates, nine writes in each of three rounds, without a recount of
// its own. An error that one update leaves behind, or rounding that builds up beyond the
// tolerance, shows in a later comparison. From the second round on many writes find their work
// already done, so before and after are the same row.
TEST(BalanceBookTest, UpdatesOneAfterAnotherStayEqualToARecount) {
  CppSQLite3DB db;
  Fill(db, Books()[2].rows);
  BalanceBook balances;
  balances.Recount(db);
  for (int round = 0; round < 3; ++round) {
    for (const Write& write : Writes()) {
      SCOPED_TRACE(write.what);
      ApplyAndCompare(db, balances, write);
    }
  }
}

TEST(BalanceBookTest, AnUpdateReportsTheAccountsNamedAndEverythingAboveThem) {
  CppSQLite3DB db;
  Fill(db, Books()[3].rows);
  BalanceBook balances;
  balances.Recount(db);
  // Nivel 3 (under 3 < 2 < 1) pays Fuera (top level).
  const std::vector<std::int64_t> changed = balances.Apply(std::nullopt, TransactionMove{4, 8, 1, std::nullopt});
  // Compared as sets, since the order of the report is not part of the rule. Account 4 brings its
  // ancestors 3, 2 and 1, and account 8 is at the top and brings just itself.
  EXPECT_EQ(std::set<std::int64_t>(changed.begin(), changed.end()), (std::set<std::int64_t>{4, 3, 2, 1, 8}));
  // With neither an old nor a new row nothing has moved, and the report is empty.
  EXPECT_TRUE(balances.Apply(std::nullopt, std::nullopt).empty());
}

struct ReasonCase {
  // An account can appear in more than one case, as Banco (3) does, when its note has two parts to
  // look for.
  std::int64_t account;
  const char* ownReason;  // part of it; "" for a figure
  const char* ownNote;    // part of the tooltip note
};

TEST(BalanceBookTest, AccountsWithoutAConvertibleCurrencyShowNoFigureAndSayWhy) {
  CppSQLite3DB db;
  Fill(db, Books()[2].rows);
  BalanceBook balances;
  balances.Recount(db);
  // Banco's two counts can be followed in the rows. Transactions 3 and 11 come into it from
  // accounts 4 and 9, whose amounts can't be converted; transactions 5 and 6 have missing
  // accounts, 99 and 98, at the other end.
  const ReasonCase cases[] = {
      {4, "La cuenta no tiene moneda", "1 transacción no se ha sumado porque su cuenta de origen no tiene moneda"},
      {5, "La moneda de la cuenta ya no existe", "1 transacción no se ha sumado"},
      {6, "La moneda «Cero» de la cuenta tiene factor de conversión 0", "1 transacción no se ha sumado"},
      {9, "La moneda «Vieja» de la cuenta tiene un factor de conversión negativo", "1 transacción no se ha sumado"},
      {3, "", "2 transacciones no se han sumado porque su cuenta de origen no tiene moneda"},
      {3, "", "2 transacciones no se han sumado porque una de sus cuentas ya no existe."},
      {1, "", ""},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.account);
    const AccountBalance& balance = *balances.Find(c.account);
    // An empty reason in the table stands for an account that must have a figure, even if its note
    // is not empty: Banco has a balance and still says what was left out of it.
    if (*c.ownReason == '\0') {
      EXPECT_TRUE(balance.own.value.has_value()) << balance.own.reason;
    } else {
      EXPECT_FALSE(balance.own.value.has_value());
      EXPECT_NE(balance.own.reason.find(c.ownReason), std::string::npos) << balance.own.reason;
      // A leaf without a convertible balance has no total either, for the same reason.
      EXPECT_EQ(balance.total, balance.own);
    }
    const std::string note = OwnBalanceNote(balance);
    if (*c.ownNote == '\0') {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(c.ownNote), std::string::npos) << note;
    }
  }
  // Activo's total counts itself and Banco, and says that it leaves three out.
  const AccountBalance& branch = *balances.Find(2);
  ASSERT_TRUE(branch.total.value.has_value());
  // The three are Sin moneda (4), Borrada (5) and Nula (6).
  EXPECT_EQ(branch.accountsLeftOut, 3);
  EXPECT_EQ(TotalBalanceNote(branch), "No suma 3 cuentas de la rama cuya moneda no se puede convertir.");
}

struct TotalsCase {
  const char* what;
  // Each text is the list of values for one row of CURRENCIES: ID, name, symbol, default mark and
  // factor.
  std::vector<const char*> currencies;
  // Empty when the user has chosen none, so that the book picks the currency itself.
  const char* chosen;
  const char* name;     // the totals currency found
  const char* problem;  // part of the reason; "" when there are totals
};

TEST(BalanceBookTest, TheTotalsCurrencyIsTheDefaultOneOrTheChosenOne) {
  const TotalsCase cases[] = {
      {"the default currency", {"(1, 'Euro', 'EUR', 0, 1.0)", "(2, 'Dólar', 'USD', 1, 0.5)"}, "", "Dólar", ""},
      {"none marked: the first", {"(1, 'Euro', 'EUR', 0, 1.0)", "(2, 'Dólar', 'USD', 0, 0.5)"}, "", "Euro", ""},
      {"one chosen by name", {"(1, 'Euro', 'EUR', 1, 1.0)", "(2, 'Dólar', 'USD', 0, 0.5)"}, "Dólar", "Dólar", ""},
      {"a default of factor 0", {"(1, 'Euro', 'EUR', 0, 1.0)", "(2, 'Cero', 'CER', 1, 0)"}, "", "Cero",
       "factor de conversión 0"},
      {"a chosen one that is gone", {"(1, 'Euro', 'EUR', 1, 1.0)"}, "Libra", "Libra", "ya no existe"},
      {"no currency at all", {}, "", "", "No hay ninguna moneda"},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    CppSQLite3DB db;
    Fill(db, {"INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (0, 1, 'Caja', 1), (1, 2, 'Bolsa', 2)",
              "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2024-01-01', 2, 1, 10)"});
    // The currencies go in after the accounts that refer to them, so a case can leave out currency
    // 2, or both, and still have accounts naming them.
    for (const char* row : c.currencies) db.execDML(std::string("INSERT INTO CURRENCIES VALUES ") + row);
    BalanceBook balances;
    balances.Recount(db, c.chosen);
    // The name is kept even when that currency can't serve, so the problem can be shown next to
    // the currency it concerns.
    EXPECT_EQ(balances.TotalsCurrencyName(), c.name);
    const AccountBalance& top = *balances.Find(1);
    if (*c.problem == '\0') {
      EXPECT_EQ(balances.TotalsProblem(), "");
      ASSERT_TRUE(top.total.value.has_value()) << top.total.reason;
    } else {
      EXPECT_NE(balances.TotalsProblem().find(c.problem), std::string::npos) << balances.TotalsProblem();
      EXPECT_FALSE(top.total.value.has_value());
      // A problem with the totals currency reaches the account's total as its reason, word for
      // word.
      EXPECT_EQ(top.total.reason, balances.TotalsProblem());
    }
  }
}

TEST(BalanceBookTest, ADatabaseErrorLeavesTheBookEmpty) {
  CppSQLite3DB db;
  Fill(db, Books()[0].rows);
  BalanceBook balances;
  balances.Recount(db);
  ASSERT_FALSE(balances.empty());
  // The book is full at this point, so the failing recount has old figures to clear.
  db.execDML("DROP TABLE DUNRO");
  EXPECT_THROW(balances.Recount(db), CppSQLite3Exception);
  // No half-made or outdated figures stay behind: after the error the book is empty and Find gives
  // null for an account it knew before.
  EXPECT_TRUE(balances.empty());
  EXPECT_EQ(balances.Find(1), nullptr);
  // The recount must end its read snapshot on the way out of the error too, or the connection
  // would be left inside a transaction.
  EXPECT_FALSE(db.inTransaction());
}

// A file edited by hand can hold accounts that are each other's parent; the
// count must end, and each keeps its own balance.
TEST(BalanceBookTest, ALoopOfParentsIsCountedOnce) {
  CppSQLite3DB db;
  Fill(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
            "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (2, 1, 'Lazo A', 1), (1, 2, 'Lazo B', 1),"
            " (3, 3, 'Propia', 1)",
            "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2024-01-01', 1, 2, 3),"
            " (2, '2024-01-02', 3, 1, 4)"});
  BalanceBook balances;
  balances.Recount(db);
  // Lazo A received 4 and paid 3, Lazo B received 3, and Propia, which is its own parent, paid 4.
  // Such small whole numbers are exact in a double, so they are compared without a tolerance.
  EXPECT_EQ(balances.Find(1)->own.value, 1.0);
  EXPECT_EQ(balances.Find(2)->own.value, 3.0);
  EXPECT_EQ(balances.Find(3)->total.value, -4.0);
  // Whichever account the loop is cut at, the pair together holds what came in.
  const double a = *balances.Find(1)->total.value;
  const double b = *balances.Find(2)->total.value;
  // The account that ends up on top holds both, 1 + 3 = 4, and the other holds its own part.
  // Taking the larger keeps the test free of where the loop is cut.
  EXPECT_EQ(std::max(a, b), 4.0);
}

// The Cuentas page counts when first shown, often while the start-up copy
// still runs: its read snapshot writes nothing and must not wait for the copy
// as the run's first write does.
TEST(BalanceBookTest, ARecountIsNoWriteForTheStartupCopy) {
  CppSQLite3DB db;
  Fill(db, Books().front().rows);
  int hooked = 0;
  // Set after Fill, whose own statements are writes; from here on a call of the hook could come
  // from the recount alone.
  db.setBeforeFirstWrite([&] { ++hooked; });
  BalanceBook balances;
  balances.Recount(db);
  EXPECT_FALSE(balances.empty());
  EXPECT_EQ(hooked, 0);
  EXPECT_FALSE(db.inTransaction());
}

TEST(BalanceTextTest, AmountsWithoutLeadingBlanksAndNeverMinusZero) {
  // The first is the decimal mark and the second the grouping mark, which gives "1.234,50".
  const NumberSeparators spanish{",", "."};
  const struct {
    // A value, or none with the reason for it. The text shows a dash for a missing value and
    // leaves the reason out. An amount such as -0.004 rounds to zero at two decimals and must lose
    // its sign as well.
    BalanceFigure figure;
    const char* text;
  } cases[] = {
      {{1234.5, {}}, "1.234,50"},
      {{-1234.5, {}}, "-1.234,50"},
      {{-0.0, {}}, "0,00"},
      {{-0.004, {}}, "0,00"},
      {{std::nullopt, "por qué"}, "—"},
  };
  for (const auto& c : cases) EXPECT_EQ(BalanceText(c.figure, spanish), c.text);
}

}  // namespace

// A dollar account filled from euros keeps what arrived: a later rate changes
// its euro value (a revaluation) but not its own balance. A received amount
// whose transaction is gone is ignored.
TEST(BalanceBookReceivedTest, WhatArrivedStaysAcrossARateChangeAndOnlyTheTotalIsRevalued) {
  CppSQLite3DB db;
  Fill(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92)",
            "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
            " (0, 1, 'Activos', 1, 0, 0), (1, 2, 'Banco', 1, 0, 0), (1, 3, 'Cuenta USD', 2, 0, 0),"
            " (0, 4, 'Viajes', 2, 0, 1), (0, 5, 'Sueldo', 1, 1, 0)",
            "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
            " (1, '2024-01-01', 5, 2, 1000), (2, '2024-01-02', 2, 3, 100), (3, '2024-01-03', 3, 4, 20),"
            " (4, '2024-01-04', 2, 3, 50)",
            kCreateReceived.data(),
            // 4 has none: converted at today's factors; 9 is a row left behind.
            "INSERT INTO DUNRO_TO_AMOUNT VALUES (2, 108.7), (9, 1000)"});
  // The received amount fixes 108.7 dollars for transaction 2, of which 20 were spent: 88.7 stay
  // at any rate. Transaction 4 has no received amount, so its 50 euros are converted at the
  // current factor, 50 / 0.92 = 54.35 dollars, and are worth 50 euros again in the folder's total.
  // That total is 850 in Banco, plus 50, plus 88.7 * 0.92 = 81.60: about 981.60 euros, and about
  // 984.27 at 0.95.
  struct Step {
    const char* factor;
    double dollars;  // Cuenta USD's own balance
    double activos;  // the folder's total in euros
  };
  for (const Step& step : {Step{"0.92", 108.7 - 20 + 50 / 0.92, 900 + (108.7 - 20) * 0.92},
                           Step{"0.95", 108.7 - 20 + 50 / 0.95, 900 + (108.7 - 20) * 0.95}}) {
    SCOPED_TRACE(step.factor);
    // The rate is the one thing that changes between the steps; the transactions and what arrived
    // stay as they were.
    db.execDML(std::string("UPDATE CURRENCIES SET CONVERSION = ") + step.factor + " WHERE ID = 2");
    BalanceBook balances;
    balances.Recount(db);
    EXPECT_NEAR(*balances.Find(3)->own.value, step.dollars, 1e-9);
    // Banco is in euros and is the source of both transfers, so the rate does not touch it: 1000 -
    // 100 - 50 = 850.
    EXPECT_NEAR(*balances.Find(2)->own.value, 850, 1e-9);
    EXPECT_NEAR(*balances.Find(1)->total.value, step.activos, 1e-9);
    // Paid in dollars from a dollar account, the 20 need no conversion at either rate.
    EXPECT_NEAR(*balances.Find(4)->own.value, 20, 1e-9);
  }
}

// The book told of a write with a received amount equals a recount: a new one,
// one changed, one taken away, and a transaction deleted with its amount.
TEST(BalanceBookReceivedTest, AnUpdateWithAReceivedAmountEqualsARecount) {
  CppSQLite3DB db;
  Fill(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Yen', 'JPY', 0, 0.0061234)",
            "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
            " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Cuenta JPY', 2, 0, 0)",
            "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
            " (1, '2024-01-01', 1, 2, 100), (2, '2024-01-02', 2, 1, 5000)",
            kCreateReceived.data()});
  BalanceBook book;
  book.Recount(db);
  // The writes build on one another, so their order matters. Without a received amount, the 100
  // euros are counted as 100 / 0.0061234, about 16331 yen; with one, the 16000 that arrived take
  // their place, and taking it away must bring the converted figure back.
  const std::vector<Write> writes = {
      {"a received amount added", 1, "INSERT INTO DUNRO_TO_AMOUNT VALUES (1, 16000)"},
      {"changed", 1, "UPDATE DUNRO_TO_AMOUNT SET AMOUNT = 16500 WHERE ID = 1"},
      {"taken away", 1, "DELETE FROM DUNRO_TO_AMOUNT WHERE ID = 1"},
      {"back again", 1, "INSERT INTO DUNRO_TO_AMOUNT VALUES (1, 16400)"},
      {"the transaction deleted, its amount left behind", 1, "DELETE FROM DUNRO WHERE ID = 1"},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    // The same book goes through all the writes and is not recounted, so each update starts from
    // what the one before left.
    ApplyAndCompare(db, book, write);
  }
}

namespace {

// What the balances hear of a write is the change hub's row images: the book
// moved by them equals a recount, whether the write touched the transaction,
// its received amount, or both.
TEST(BalanceBookReceivedTest, TheMovesOfAChangeOnTheHubEqualARecount) {
  CppSQLite3DB db;
  Fill(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Yen', 'JPY', 0, 0.0061234)",
            "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
            " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Cuenta JPY', 2, 0, 0)",
            "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
            " (1, '2024-01-01', 1, 2, 100), (2, '2024-01-02', 2, 1, 5000)"});
  // Keeps a copy of each change the hub announces, to be turned into moves once the write is over.
  struct Keep : ChangeListener {
    std::vector<FileChange> changes;
    void FileChanged(const FileChange& change) override { changes.push_back(change); }
  } keep;
  // Declared after the database and the listener, so it is destroyed before both and the hub is
  // not left with a listener that is gone.
  const ChangeSubscription listening(db.hub(), keep);
  BalanceBook book;
  book.Recount(db);
  const struct {
    const char* what;
    std::int64_t id;
    const char* sql;
    // They tell which rows are named to the RecordedWrite. They have to match the statement,
    // because the moves are worked out from the images of the touched rows.
    bool journal, received;  // the rows the write touches
  } writes[] = {
      {"a received amount added, its table made", 1, "INSERT INTO DUNRO_TO_AMOUNT VALUES (1, 16000)", false, true},
      {"changed", 1, "UPDATE DUNRO_TO_AMOUNT SET AMOUNT = 16500 WHERE ID = 1", false, true},
      {"the transaction's amount changed, what arrived kept", 1, "UPDATE DUNRO SET AMOUNT = 120 WHERE ID = 1", true, false},
      {"a new transaction with what arrived", 3,
       "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (3, '2024-01-03', 1, 2, 10);"
       " INSERT INTO DUNRO_TO_AMOUNT VALUES (3, 1600)",
       true, true},
      {"deleted with its amount", 3, "DELETE FROM DUNRO WHERE ID = 3; DELETE FROM DUNRO_TO_AMOUNT WHERE ID = 3", true, true},
      {"deleted, its amount left behind", 1, "DELETE FROM DUNRO WHERE ID = 1", true, false},
  };
  for (const auto& write : writes) {
    SCOPED_TRACE(write.what);
    // Emptied for each write, so the count below is that of this write alone.
    keep.changes.clear();
    {
      RecordedWrite recorded(db, write.what);
      // The fixture has no table for received amounts, so the first write makes it. This comes
      // before the touch of one of its rows and before the statement that needs it.
      recorded.EnsureTable(kReceivedTableDef);
      // Rows are touched before the statement runs, while they still hold what they had before the
      // change.
      if (write.journal) recorded.Touch(Table::Dunro, write.id);
      if (write.received) recorded.Touch(kReceivedTableDef, write.id);
      db.execDML(write.sql);
      recorded.Commit();
    }
    // One commit is announced as one change, even when it touches a row in each of the two tables.
    ASSERT_EQ(keep.changes.size(), 1u);
    // The book is moved by the pairs taken from the change, without reading the row before the
    // write as ApplyAndCompare does. A transaction written together with its received amount must
    // still count once: the 10 euros of transaction 3 leave Banco and 1600 yen arrive.
    for (const auto& [before, after] : TransactionMovesOf(db, keep.changes[0])) book.Apply(before, after);
    BalanceBook counted;
    counted.Recount(db);
    for (const std::int64_t account : {1, 2}) ExpectSameBalance(*book.Find(account), *counted.Find(account));
  }
}

}  // namespace
