// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "balances/balance_book.h"
#include "register/account_register.h"
#include "register/entry_state.h"
#include "register/register_fixture.h"
#include "accounts/account_cache.h"

namespace {

// Checks the register of an account, its rows with a running balance, against two other ways of
// getting the same figures. Small books are written as SQL into a new database; for each account
// the last balance must match the one BalanceBook counts on its own. Edits are applied to a loaded
// register and compared with a register loaded afresh from the changed database. The account cache
// has to be reloaded after the book is filled and before any register is loaded, since the
// register takes accounts and factors from it.
struct Book {
  const char* what;
  // Complete statements, run by FillBook in this order.
  std::vector<const char*> rows;
};

// Accounts: (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS).
const std::vector<Book>& Books() {
  // Built once and shared. The first book is also used by index in later tests, which expect its
  // ids, dates and amounts literally, so a change there means new expected values; new books
  // belong at the end.
  static const std::vector<Book> books = {
      {"one currency: income, a branch of two with a transfer inside, an expense",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Caja', 1, 0, 0), (0, 5, 'Comida', 1, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-31', 1, 3, 1500), (2, '2024-02-01', 3, 4, 200), (3, '2024-02-03', 4, 5, 35.5),"
        " (4, '2023-12-30', 3, 5, 80.25), (5, '2024-03-01', 2, 5, 10), (6, '2024-02-01', 5, 2, 0.3)"}},
      {"three currencies: a folder of a euro and a dollar account, a pound below the dollar",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92),"
        " (3, 'Libra', 'GBP', 0, 1.1725)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 2, 1, 0), (0, 2, 'Cuentas', 1, 0, 0), (2, 3, 'Cuenta €', 1, 0, 0),"
        " (2, 4, 'Cuenta $', 2, 0, 0), (4, 5, 'Ahorro £', 3, 0, 0), (0, 6, 'Viajes', 3, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 1, 4, 3000), (2, '2024-01-02', 4, 3, 1000), (3, '2024-01-03', 3, 5, 400.4),"
        " (4, '2024-01-04', 5, 6, 120), (5, '2024-01-05', 4, 6, 77.77), (6, '2024-01-06', 1, 3, 12.34)"}},
      {"what the rules leave out: no currency, factor 0, a missing account",
       {"INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0), (2, 'Cero', 'CER', 0, 0.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Ventas', 1, 1, 0), (0, 2, 'Activo', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Sin moneda', 0, 0, 0), (2, 6, 'Nula', 2, 0, 0), (0, 8, 'Gastos', 1, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 1, 3, 500), (2, '2024-01-02', 3, 4, 60), (3, '2024-01-03', 4, 3, 25),"
        " (5, '2024-01-05', 3, 99, 11), (6, '2024-01-06', 98, 3, 13), (7, '2024-01-07', 3, 6, 7),"
        " (8, '2024-01-08', 6, 8, 3), (9, '2024-01-09', 3, 8, NULL), (10, '2024-01-10', 2, 8, 1.5)"}},
      {"an income branch: R+ members under an R+ folder, and a normal account inside it",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Ingresos', 1, 1, 0), (1, 2, 'Sueldo', 1, 1, 0), (1, 3, 'Intereses', 1, 1, 0),"
        " (1, 4, 'Puente', 1, 0, 0), (0, 5, 'Banco', 1, 0, 0)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-01', 2, 5, 2000), (2, '2024-01-02', 3, 5, 4.2), (3, '2024-01-03', 2, 4, 100),"
        " (4, '2024-01-04', 4, 5, 60)"}},
  };
  return books;
}

// Decides from the parent links alone whether an account is a folder, as an independent answer to
// compare with IsFolder(). An account that names itself as parent does not count as its own child.
bool HasChildren(const CAccountCache& cache, std::int64_t id) {
  for (const Citemkey& entry : cache.Entries())
    if (entry.ID_PARENT == id && entry.ID != id) return true;
  return false;
}

// Gives the factor of the currency in which the balance book expresses its totals. The currency is
// looked up by name, so names must be unique within a book.
double TotalsFactor(CppSQLite3DB& db, const BalanceBook& book) {
  CppSQLite3Query query = db.execQuery("SELECT CONVERSION FROM CURRENCIES WHERE NAME = ?", {book.TotalsCurrencyName()});
  return query.getFloatField(0);
}

// Goes through each account of each book, folders included, and compares two calculations that
// share just the database and the factors.
TEST(AccountRegisterTest, TheLastBalanceIsTheCuentasFigureOfTheAccount) {
  for (const Book& book : Books()) {
    SCOPED_TRACE(book.what);
    CppSQLite3DB db;
    FillBook(db, book.rows);
    CAccountCache cache;
    cache.Reload(db);
    BalanceBook balances;
    balances.Recount(db);
    // Needed because a total and a folder's register may be in different currencies. With a totals
    // factor of 1, a total of 92 for a folder in dollars at 0.92 is 92 * 1 / 0.92 = 100 in its
    // register.
    const double totalsFactor = TotalsFactor(db, balances);
    for (const Citemkey& account : cache.Entries()) {
      SCOPED_TRACE(account.NAME);
      AccountRegister accountRegister;
      accountRegister.Load(db, cache, account.ID);
      const AccountBalance* balance = balances.Find(account.ID);
      ASSERT_NE(balance, nullptr);
      const bool folder = HasChildren(cache, account.ID);
      EXPECT_EQ(accountRegister.IsFolder(), folder);
      // An account whose register reports a problem must have no figure on either side. The third
      // book has one without a currency and one with factor 0. Leaving the round here also keeps
      // such a factor out of the division below.
      if (!accountRegister.Problem().empty()) {
        EXPECT_FALSE(balance->own.value.has_value());
        EXPECT_FALSE(accountRegister.Balance().has_value());
        continue;
      }
      // A folder's register is in its own currency, the Cuentas total in the totals one.
      const std::optional<double> expected =
          folder ? (balance->total.value ? std::optional(*balance->total.value * totalsFactor / account.CONV)
                                         : std::nullopt)
                 : balance->own.value;
      // From here on both sides must have a figure; a missing one on one side alone is a
      // disagreement, not a case to skip.
      ASSERT_TRUE(expected.has_value());
      ASSERT_TRUE(accountRegister.Balance().has_value());
      EXPECT_NEAR(*accountRegister.Balance(), *expected, 1e-6);
      // An account without transactions has a balance but no last row to compare.
      if (!accountRegister.Rows().empty()) {
        EXPECT_NEAR(accountRegister.Rows().back().balance, *expected, 1e-6);
      }
    }
  }
}

// Casa is account 2, a folder holding Banco (3) and Caja (4). Its register joins the rows of the
// three accounts, so a transfer between two of them changes nothing and has no row.
TEST(AccountRegisterTest, RowsAreOldestFirstWithTheTransfersInsideAFolderLeftOut) {
  CppSQLite3DB db;
  FillBook(db, Books()[0].rows);
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister casa;
  casa.Load(db, cache, 2);
  // Banco -> Caja (2) stays inside Casa; two rows of 2024-02-01 in ID order.
  std::vector<std::int64_t> ids;
  for (const RegisterRow& row : casa.Rows()) ids.push_back(row.id);
  // Row 4 comes first because it is from December 2023, whatever its id. The balances run -80.25,
  // 1419.75, 1420.05, 1384.55 and 1374.55. Row 5 starts from the folder itself and counts like
  // those of its members.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 1, 6, 3, 5}));
  const RegisterRow& first = casa.Rows().front();
  // In a folder's row, member is the account inside the branch and other the one outside: here
  // Banco paid Comida. Money that leaves goes to charge and lowers the balance.
  EXPECT_EQ(first.member, 3);
  EXPECT_EQ(first.other, 5);
  EXPECT_DOUBLE_EQ(first.charge, 80.25);
  EXPECT_DOUBLE_EQ(first.credit, 0.0);
  EXPECT_DOUBLE_EQ(first.balance, -80.25);
  // Sueldo (R+) shows what it brought in as a positive balance.
  AccountRegister sueldo;
  sueldo.Load(db, cache, 1);
  ASSERT_EQ(sueldo.Rows().size(), 1u);
  // The same movement is a charge for Sueldo, since the money leaves it, but an R+ account
  // reverses the sign of its balance.
  EXPECT_DOUBLE_EQ(sueldo.Rows()[0].charge, 1500.0);
  EXPECT_DOUBLE_EQ(sueldo.Rows()[0].balance, 1500.0);
}

TEST(AccountRegisterTest, AReceivedAmountIsWhatTheDestinationGets) {
  CppSQLite3DB db;
  // Row 1 has a received amount of its own and rows 2 and 3 have none. The received amount for id
  // 7 belongs to no transaction and must not add a row or a figure.
  FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92)",
                "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Cuenta USD', 2, 0, 0)",
                "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
                " (1, '2024-01-01', 1, 2, 100), (2, '2024-01-02', 1, 2, 46), (3, '2024-01-03', 2, 1, 10)",
                "CREATE TABLE DUNRO_TO_AMOUNT (ID INTEGER PRIMARY KEY, AMOUNT REAL)",
                "INSERT INTO DUNRO_TO_AMOUNT VALUES (1, 108.70), (7, 1)"});
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister dollars;
  dollars.Load(db, cache, 2);
  ASSERT_EQ(dollars.Rows().size(), 3u);
  EXPECT_DOUBLE_EQ(dollars.Rows()[0].credit, 108.70);
  EXPECT_NEAR(dollars.Rows()[1].credit, 50.0, 1e-9);  // no received amount: today's factors
  // 108.70 received, plus 46 / 0.92 = 50, less the 10 dollars sent back.
  EXPECT_NEAR(*dollars.Balance(), 148.70, 1e-9);
  AccountRegister euros;
  euros.Load(db, cache, 1);
  // The origin loses the amount itself, 100 and 46, whatever arrived at the other side. The 10
  // dollars of row 3 come in as 10 * 0.92 = 9.2 euros.
  EXPECT_NEAR(*euros.Balance(), -146.0 + 9.2, 1e-9);
  // As Cuentas counts them.
  BalanceBook balances;
  balances.Recount(db);
  EXPECT_NEAR(*balances.Find(2)->own.value, *dollars.Balance(), 1e-9);
  EXPECT_NEAR(*balances.Find(1)->own.value, *euros.Balance(), 1e-9);
}

// The register after Apply is the one a new load gives, row for row.
void ExpectAsLoaded(CppSQLite3DB& db, const CAccountCache& cache, const AccountRegister& applied) {
  // Reads the same account from the database, so the caller must have made there the change it
  // gave to Apply. The sizes are asserted first because the loop indexes both lists together.
  AccountRegister loaded;
  loaded.Load(db, cache, applied.Account());
  ASSERT_EQ(applied.Rows().size(), loaded.Rows().size());
  for (std::size_t i = 0; i < loaded.Rows().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(applied.Rows()[i].id, loaded.Rows()[i].id);
    EXPECT_NEAR(applied.Rows()[i].balance, loaded.Rows()[i].balance, 1e-9);
    EXPECT_EQ(applied.Rows()[i].state, loaded.Rows()[i].state);
  }
}

TEST(AccountRegisterTest, AnEditInTheMiddleMovesTheBalancesAfterIt) {
  // An entry without before is an insertion and one without after a deletion; with both it is a
  // change. The statement makes the same change in the database. firstChanged is an index in
  // Casa's rows, which start as 4, 1, 6, 3, 5: the new row of 15 January goes in at 1, and row 1
  // moved to 2 February leaves index 1 to row 6, so the balances change from there.
  const struct {
    const char* what;
    std::optional<JournalEntry> before;
    std::optional<JournalEntry> after;
    const char* sql;
    std::size_t firstChanged;
  } cases[] = {
      {"insert", std::nullopt, JournalEntry{20, "2024-01-15", 3, 5, 12.5, "Nueva"},
       "INSERT INTO DUNRO VALUES (20, '2024-01-15', 3, 5, 12.5, 'Nueva')", 1},
      {"modify the amount", JournalEntry{1, "2024-01-31", 1, 3, 1500, ""},
       JournalEntry{1, "2024-01-31", 1, 3, 1400, ""}, "UPDATE DUNRO SET AMOUNT = 1400 WHERE ID = 1", 1},
      {"move to a later date", JournalEntry{1, "2024-01-31", 1, 3, 1500, ""},
       JournalEntry{1, "2024-02-02", 1, 3, 1500, ""}, "UPDATE DUNRO SET ID_DATE = '2024-02-02' WHERE ID = 1", 1},
      {"move out of the branch", JournalEntry{3, "2024-02-03", 4, 5, 35.5, ""},
       JournalEntry{3, "2024-02-03", 1, 5, 35.5, ""}, "UPDATE DUNRO SET ACCOUNT_FROM = 1 WHERE ID = 3", 3},
      {"delete", JournalEntry{6, "2024-02-01", 5, 2, 0.3, ""}, std::nullopt, "DELETE FROM DUNRO WHERE ID = 6", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new database for each case, since the expected indexes hold for the untouched first book.
    CppSQLite3DB db;
    FillBook(db, Books()[0].rows);
    CAccountCache cache;
    cache.Reload(db);
    AccountRegister casa;
    casa.Load(db, cache, 2);
    // The register already loaded does not follow the database by itself. It still has the old
    // rows here and learns of the change through Apply.
    db.execDML(c.sql);
    EXPECT_EQ(casa.Apply(c.before, c.after), c.firstChanged);
    ExpectAsLoaded(db, cache, casa);
  }
}

TEST(AccountRegisterTest, AStateStaysWithItsRowAndTheClearedBalanceCountsIt) {
  CppSQLite3DB db;
  FillBook(db, Books()[0].rows);
  // The books do not create the table of states, so it is made here before the states are
  // inserted.
  db.execDML(std::string(kCreateStateTable));
  // Row 1 cleared for Banco, row 4 reconciled for Banco; a state for an
  // account the row does not name counts nowhere.
  db.execDML("INSERT INTO DUNRO_STATE VALUES (1, 3, 1), (4, 3, 2), (3, 3, 1), (5, 2, 7)");
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister banco;
  banco.Load(db, cache, 3);
  // Banco's rows are transactions 4, 1 and 2 in order of date. The state given to transaction 3
  // for Banco appears nowhere, as that one goes from Caja to Comida.
  EXPECT_EQ(banco.Rows()[0].state, EntryState::Reconciled);
  EXPECT_EQ(banco.Rows()[1].state, EntryState::Cleared);
  EXPECT_EQ(banco.Rows()[2].state, EntryState::None);
  // Reconciled rows count as cleared too: -80.25 of row 4 and 1500 of row 1. The 200 sent to Caja
  // have no state and stay out.
  EXPECT_NEAR(*banco.ClearedBalance(), 1500 - 80.25, 1e-9);
  // Changing the amount keeps the state; moving the row to Caja does not.
  db.execDML("UPDATE DUNRO SET AMOUNT = 1400 WHERE ID = 1");
  // The entries carry no state, so Apply has to keep the one the row already had.
  banco.Apply(JournalEntry{1, "2024-01-31", 1, 3, 1500, ""}, JournalEntry{1, "2024-01-31", 1, 3, 1400, ""});
  EXPECT_EQ(banco.Rows()[banco.IndexOf(1).value()].state, EntryState::Cleared);
  // The folder shows the state its member has for the transaction. Once row 1 goes to Caja the
  // member is account 4, which has no state for it, so the one set for Banco must not follow. Casa
  // is loaded after the update above, hence the 1400 in both entries.
  AccountRegister casa;
  casa.Load(db, cache, 2);
  casa.Apply(JournalEntry{1, "2024-01-31", 1, 3, 1400, ""}, JournalEntry{1, "2024-01-31", 1, 4, 1400, ""});
  EXPECT_EQ(casa.Rows()[casa.IndexOf(1).value()].state, EntryState::None);
}

}  // namespace
