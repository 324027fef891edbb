// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "accounts/account_checks.h"
#include "accounts/account_store.h"
#include "currencies/currency_list.h"
#include "accounts_test_db.h"
#include "data/stale_row.h"
#include "res/string_table.h"

namespace {

// Runs account inserts, updates and lookups on a fresh in-memory database per test and reads the
// stored rows back. Entry builds the values an editor would hand over, from a name, a currency
// name and a shortcut; the parent travels separately, as a ShownAccount read from the table. An
// update takes the AccountRecord loaded earlier as the state it expects to find, so the order of
// loading, changing and updating decides whether the write goes through or ends in StaleRowError.
AccountEntry Entry(const std::string& name, const std::string& currency = "", KeyCombo shortcut = {}) {
  AccountEntry entry;
  entry.name = name;
  entry.currencyName = currency;
  entry.shortcut = shortcut;
  return entry;
}

// The new ID follows the highest one stored: with 1, 2 and 7 present it is 8, not the free 3 and
// not the row count plus one. With no rows at all it is 1.
TEST(AccountStoreTest, NewIdIsHighestPlusOneWithoutFillingGaps) {
  AccountsTestDb t;
  EXPECT_EQ(InsertAccount(t.db, std::nullopt, Entry("Primera")), 1);
  // The loop below adds an account with ID 1 itself, so the row just stored under that ID has to
  // go first.
  t.db.execDML("DELETE FROM ACCOUNTS");
  for (const int id : {1, 2, 7}) t.AddAccount(id, 0, "a" + std::to_string(id));
  EXPECT_EQ(InsertAccount(t.db, std::nullopt, Entry("Octava")), 8);
  EXPECT_EQ(t.Count("SELECT ID FROM ACCOUNTS WHERE NAME = 'Octava'"), 8);
}

TEST(AccountStoreTest, InsertWritesEveryColumn) {
  AccountsTestDb t;
  t.AddCurrency(1, "Peso", 1);
  t.AddCurrency(2, "Dólar", 0);
  t.AddAccount(5, 0, "Padre");
  AccountEntry entry = Entry("Hija", "Dólar", {3, 116});
  entry.rminus = 1;
  // The parent is read from the table rather than made up, because the insert refuses a parent
  // whose shown values no longer match its row.
  const std::int64_t id = InsertAccount(t.db, ReadShownAccount(t.db, 5), entry);
  CppSQLite3Query row = t.db.execQuery("SELECT * FROM ACCOUNTS WHERE ID = " + std::to_string(id));
  EXPECT_EQ(row.getIntField("ID_PARENT"), 5);
  EXPECT_EQ(row.getStringField("NAME"), "Hija");
  EXPECT_EQ(row.getIntField("SHORTCUT1"), 3);
  EXPECT_EQ(row.getIntField("SHORTCUT2"), 116);
  // The peso with ID 1 is the default, so a 2 here shows that the currency was looked up by its
  // name.
  EXPECT_EQ(row.getIntField("ID_CUR"), 2);
  EXPECT_EQ(row.getIntField("RPLUS"), 0);
  EXPECT_EQ(row.getIntField("RMINUS"), 1);
}

TEST(AccountStoreTest, CurrencyNameThatMatchesNoCurrencyStoresZero) {
  struct Case {
    const char* currency;
    int expected;
  };
  AccountsTestDb t;
  t.AddCurrency(4, "Euro", 0);
  // The name has to match in letter case too: "Euro" finds 4 while "euro" gives 0. An empty or
  // unknown name is stored as 0 as well and raises no error.
  const Case cases[] = {{"Euro", 4}, {"euro", 0}, {"", 0}, {"Yen", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    const std::int64_t id = InsertAccount(t.db, std::nullopt, Entry(std::string("Cuenta ") + c.currency, c.currency));
    EXPECT_EQ(t.Count("SELECT ID_CUR FROM ACCOUNTS WHERE ID = " + std::to_string(id)), c.expected);
  }
}

TEST(AccountStoreTest, NameWithQuotesAndPercentIsStoredAndFoundUnchanged) {
  AccountsTestDb t;
  // Quotes, a percent sign, backticks and an SQL comment mark would change a statement or a format
  // string if the name were pasted into one.
  const std::string name = "D'Artagnan 100% \"mosquetero\" `x`; --";
  const std::int64_t id = InsertAccount(t.db, std::nullopt, Entry(name));
  EXPECT_EQ(IdByName(t.db, Table::Accounts, name), id);
  EXPECT_EQ(LoadAccountRecord(t.db, id)->name, name);
  EXPECT_EQ(CheckAccountEntry(t.db, name, {}, std::nullopt)->messageId, ids::kAccountNameTaken);
  // The record is loaded again right before the update, which compares it with the stored row. The
  // new name ends in one more single quote.
  UpdateAccount(t.db, *LoadAccountRecord(t.db, id), Entry(name + "'"));
  EXPECT_EQ(IdByName(t.db, Table::Accounts, name + "'"), id);
}

TEST(AccountStoreTest, UpdateChangesEverythingButTheParentAndTouchesNoOtherRow) {
  AccountsTestDb t;
  t.AddCurrency(1, "Peso", 1);
  t.AddAccount(1, 0, "Padre");
  t.AddAccount(2, 1, "Vieja", 3, 116, 1);
  t.AddAccount(3, 1, "Otra", 2, 70, 1);
  // The account has the peso and is saved with a currency name that matches nothing, so the
  // currency must end up empty instead of staying as it was.
  AccountEntry entry = Entry("Nueva", "Inexistente", {6, 112});
  entry.rplus = 1;
  UpdateAccount(t.db, *LoadAccountRecord(t.db, 2), entry);
  const AccountRecord record = *LoadAccountRecord(t.db, 2);
  EXPECT_EQ(record.idParent, 1);
  EXPECT_EQ(record.name, "Nueva");
  EXPECT_EQ(record.shortcut, (KeyCombo{6, 112}));
  EXPECT_EQ(record.rplus, 1);
  EXPECT_EQ(record.rminus, 0);
  EXPECT_EQ(record.currencyName, "");
  const AccountRecord other = *LoadAccountRecord(t.db, 3);
  EXPECT_EQ(other.name, "Otra");
  EXPECT_EQ(other.shortcut, (KeyCombo{2, 70}));
  EXPECT_EQ(other.currencyName, "Peso");
}

// Another program changes the account the editor opened on, or the parent a new
// account was to go below: nothing is written.
TEST(AccountStoreTest, WritesOnAnAccountChangedElsewhereAreRefused) {
  const struct {
    const char* what;
    const char* otherProgram;
    // What gone() must answer: true when no row has the ID any more, false when a row is there
    // with other values, even if it is a new row under the old ID.
    bool gone;
  } cases[] = {
      {"deleted", "DELETE FROM ACCOUNTS WHERE ID = 2", true},
      {"renamed", "UPDATE ACCOUNTS SET NAME = 'Otra' WHERE ID = 2", false},
      {"shortcut changed", "UPDATE ACCOUNTS SET SHORTCUT2 = 117 WHERE ID = 2", false},
      {"currency changed", "UPDATE ACCOUNTS SET ID_CUR = 0 WHERE ID = 2", false},
      {"deleted, its ID given again",
       "DELETE FROM ACCOUNTS WHERE ID = 2; INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (0, 2, 'Vieja')", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AccountsTestDb t;
    t.AddCurrency(1, "Peso", 1);
    t.AddAccount(1, 0, "Padre");
    t.AddAccount(2, 1, "Vieja", 3, 116, 1);
    // The record and the parent are both read before the other program's statement runs, so they
    // hold outdated values when the writes compare them.
    const AccountRecord chosen = *LoadAccountRecord(t.db, 2);
    const std::optional<ShownAccount> parent = ReadShownAccount(t.db, 2);
    t.db.execDML(c.otherProgram);
    // The row as the other program left it, or none after a deletion. A refused write must leave
    // exactly this behind.
    const std::optional<RowValues> theirs = ReadExactRow(t.db, Table::Accounts, 2);
    try {
      UpdateAccount(t.db, chosen, Entry("Nueva", "Peso"));
      ADD_FAILURE() << "updated";
    } catch (const StaleRowError& stale) {
      EXPECT_EQ(stale.gone(), c.gone);
    }
    // A new account below it: only shortcut and currency do not show in the tree.
    const bool showsOtherwise = c.gone || std::string(c.what) == "renamed";
    // Only the deleted and the renamed case try the insert; the other three skip it.
    if (showsOtherwise) {
      EXPECT_THROW(InsertAccount(t.db, parent, Entry("Hija")), StaleRowError);
      EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = 'Hija'"), 0);
    }
    EXPECT_EQ(ReadExactRow(t.db, Table::Accounts, 2), theirs);
    EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = 'Nueva'"), 0);
    // The refusal must also end its transaction, or later statements on this connection would
    // still run inside it.
    EXPECT_FALSE(t.db.inTransaction());
  }
}

TEST(AccountStoreTest, RecordOfAMissingAccountIsNone) {
  AccountsTestDb t;
  EXPECT_FALSE(LoadAccountRecord(t.db, 1).has_value());
}

TEST(AccountStoreTest, RecordReadsNullColumnsAsZero) {
  AccountsTestDb t;
  t.db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT) VALUES (4, 0)");
  const AccountRecord record = *LoadAccountRecord(t.db, 4);
  EXPECT_EQ(record.shortcut, (KeyCombo{0, 0}));
  EXPECT_EQ(record.rplus + record.rminus, 0);
  EXPECT_EQ(record.name, "");
  EXPECT_EQ(record.currencyName, "");
}

TEST(AccountStoreTest, CurrencyListPutsTheDefaultFirstThenAscendingId) {
  AccountsTestDb t;
  t.AddCurrency(1, "Peso", 0);
  t.AddCurrency(2, "Euro", 0);
  t.AddCurrency(3, "Dólar", 1);
  t.AddCurrency(4, "Real", 0);
  t.db.execDML("INSERT INTO CURRENCIES (ID) VALUES (5)");  // NULL name and default
  // The default, ID 3, leads and the rest follow as 1, 2, 4, 5. The currency without a name is
  // listed as an empty string and not dropped.
  EXPECT_EQ(CurrencyNamesDefaultFirst(t.db), (std::vector<std::string>{"Dólar", "Peso", "Euro", "Real", ""}));
}

}  // namespace
