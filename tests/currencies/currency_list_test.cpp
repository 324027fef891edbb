// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "currencies/currency_entry.h"
#include "currencies/currency_list.h"
#include "data/stale_row.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"

namespace {

const NumberSeparators kSpanish{",", "."};

// GoogleTest builds a new fixture for each test, so each one starts from empty tables in a
// database of its own.
class CurrencyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }
  CppSQLite3DB db;
};

TEST_F(CurrencyListTest, RowsComeInIdOrderWithNullsAsEmpty) {
  // The IDs go in as 5, 2, 3, so insertion order cannot pass for ID order, and row 2 gives nothing
  // but its ID.
  db.execDML(
      "INSERT INTO CURRENCIES VALUES (5, 'Euro', 'EUR', 0, 380.5);"
      "INSERT INTO CURRENCIES (ID) VALUES (2);"
      "INSERT INTO CURRENCIES VALUES (3, 'Peso', 'ARS', 1, 1.0);");
  const std::vector<CurrencyRow> rows = LoadCurrencies(db);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, 2);
  EXPECT_EQ(rows[0].name, "");
  EXPECT_EQ(rows[0].abr, "");
  EXPECT_EQ(rows[0].defaultCur, 0);
  EXPECT_EQ(rows[0].conversion, 0.0);
  EXPECT_EQ(rows[1].id, 3);
  EXPECT_EQ(rows[1].defaultCur, 1);
  EXPECT_EQ(rows[2].id, 5);
  EXPECT_EQ(rows[2].name, "Euro");
  EXPECT_EQ(rows[2].abr, "EUR");
  EXPECT_EQ(rows[2].conversion, 380.5);
  db.execDML("DELETE FROM CURRENCIES");
  // An empty table is an ordinary result, an empty vector, and not an error.
  EXPECT_TRUE(LoadCurrencies(db).empty());
}

TEST_F(CurrencyListTest, CellsUnderSpanishSeparators) {
  struct Case {
    CurrencyRow row;
    std::vector<std::string> cells;
  };
  // The factor has at least four decimals and more when the value needs them, and is padded on the
  // left to eight characters: 2.0 gives "  2,0000", 999.99999 gives "999,99999". A negative value
  // gets no thousands separator. A default flag other than zero reads "Sí", so 2 and -1 do too.
  // The ID 4294967297 is 2^32 + 1: held in 32 bits it would come back as 1.
  const std::vector<Case> cases = {
      {{1, "Peso", "ARS", 1, 2.0}, {"Peso", "ARS", "Sí", "  2,0000", "1"}},
      {{2, "Dólar", "USD", 0, 1234.5}, {"Dólar", "USD", "No", "1.234,5000", "2"}},
      {{12, "Yen", "JPY", 0, 1234567.0}, {"Yen", "JPY", "No", "1.234.567,0000", "12"}},
      {{3, "Raro", "R", 2, 999.99999}, {"Raro", "R", "Sí", "999,99999", "3"}},
      {{6, "Yen", "JPY", 0, 0.0061234}, {"Yen", "JPY", "No", "0,0061234", "6"}},
      {{7, "Exacta", "EX", 0, 1234.5678901234}, {"Exacta", "EX", "No", "1.234,5678901234", "7"}},
      {{4, "Neg", "N", -1, -1234.5}, {"Neg", "N", "Sí", "-1234,5000", "4"}},
      {{5, "", "", 0, 0.0001}, {"", "", "No", "  0,0001", "5"}},
      {{4294967297, "Lejana", "L", 0, 1.0}, {"Lejana", "L", "No", "  1,0000", "4294967297"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name);
    const std::vector<std::string> cells = CurrencyCells(c.row, kSpanish);
    EXPECT_EQ(cells, c.cells);
    // The hidden ID cell leads back to the very row.
    EXPECT_EQ(CurrencyIdFromCell(cells[kCurColId]), c.row.id);
  }
}

TEST_F(CurrencyListTest, ChoiceListPutsTheDefaultFirstThenAscendingId) {
  db.execDML(
      "INSERT INTO CURRENCIES VALUES (5, 'Euro', 'EUR', 0, 380.0);"
      "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 350.0);"
      "INSERT INTO CURRENCIES VALUES (9, 'Peso', 'ARS', 1, 1.0);"
      "INSERT INTO CURRENCIES VALUES (3, NULL, NULL, 0, NULL);");
  // ID 9 leads because it is the default, then 2, 3 and 5 follow. The nameless row 3 keeps its
  // place as an empty text, so positions in the list still match the rows.
  EXPECT_EQ(CurrencyNamesDefaultFirst(db), (std::vector<std::string>{"Peso", "Dólar", "", "Euro"}));
  db.execDML("UPDATE CURRENCIES SET DEFAULT_CUR = 0");
  // With no default left, ID order alone decides and "Peso", ID 9, moves from first to last.
  EXPECT_EQ(CurrencyNamesDefaultFirst(db), (std::vector<std::string>{"Dólar", "", "Euro", "Peso"}));
  db.execDML("DELETE FROM CURRENCIES");
  EXPECT_TRUE(CurrencyNamesDefaultFirst(db).empty());
}

TEST_F(CurrencyListTest, DeleteRemovesOnlyTheCurrencyRowAndNeverCallsAMissingOneDeleted) {
  db.execDML(
      "INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0);"
      "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 350.0);"
      "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (0, 1, 'Caja', 2);");
  // The cells must be written just as the list shows them, padding included, for the row to be
  // found. The account uses currency 2, so nothing stands in the way of deleting currency 1.
  const ChosenCurrency peso = ChooseCurrency(db, {"Peso", "ARS", "Sí", "  1,0000", "1"}, kSpanish);
  EXPECT_EQ(DeleteCurrency(db, peso), 1);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES"), 1);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE ID = 2"), 1);
  // Deleting the default leaves no default behind.
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE DEFAULT_CUR = 1"), 0);
  // The choice outlives its row. Using it again throws instead of returning 0, so a caller cannot
  // take a missing row for a deletion.
  EXPECT_THROW(DeleteCurrency(db, peso), StaleRowError);
}

// Deleting a currency in use would leave its accounts without one, and the next
// new currency would have taken its ID (and its accounts) before IDs stayed
// above the ones accounts name.
TEST_F(CurrencyListTest, DeletingACurrencyInUseIsRefusedWithHowManyAccountsAndTheirNames) {
  // Each accounts text is the VALUES part of an INSERT: parent, ID, name, currency. The names come
  // in account ID order, so Caja (3) precedes Banco (7) though it was inserted later. One account
  // takes the singular wording, and with four the first three are named and "…" stands for the
  // rest.
  const struct {
    const char* accounts;
    const char* expected;
  } cases[] = {
      {"(0, 1, 'Caja', 2)",
       "No se puede eliminar la moneda «Dólar»: la usa 1 cuenta («Caja»). Cambie antes la moneda de esa cuenta."},
      {"(0, 7, 'Banco', 2), (0, 3, 'Caja', 2), (0, 4, 'Otra', 1)",
       "No se puede eliminar la moneda «Dólar»: la usan 2 cuentas («Caja», «Banco»). Cambie antes la moneda de "
       "esas cuentas."},
      {"(0, 5, 'E', 2), (0, 1, 'A', 2), (0, 3, 'C', 2), (0, 2, 'B', 2)",
       "No se puede eliminar la moneda «Dólar»: la usan 4 cuentas («A», «B», «C»…). Cambie antes la moneda de esas "
       "cuentas."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accounts);
    // The cases share one database, so both tables are emptied and the two currencies put back
    // before each one.
    db.execDML("DELETE FROM CURRENCIES; DELETE FROM ACCOUNTS;"
               "INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0), (2, 'Dólar', 'USD', 0, 350.0)");
    db.execDML(std::string("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES ") + c.accounts);
    const ChosenCurrency dollar = ChooseCurrency(db, {"Dólar", "USD", "No", "350,0000", "2"}, kSpanish);
    try {
      DeleteCurrency(db, dollar);
      // Reached only when DeleteCurrency returns normally; without it a deletion that went through
      // would pass unnoticed.
      ADD_FAILURE() << "deleted";
    } catch (const DataRefusal& refusal) {
      EXPECT_EQ(refusal.userText(), c.expected);
    }
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE ID = 2"), 1);
    // A transaction left open by the refusal would swallow the statements of the next case.
    EXPECT_FALSE(db.inTransaction());
  }
}

TEST_F(CurrencyListTest, AChosenCurrencyChangedElsewhereIsNeitherDeletedNorOverwritten) {
  const std::vector<std::string> shown = {"Dólar", "USD", "No", "350,0000", "2"};
  // The field gone is what StaleRowError must report. It is false when the ID exists again, even
  // though another currency now holds it. The field listedOtherwise turns on the last check of the
  // loop.
  const struct {
    const char* what;
    const char* otherProgram;
    bool gone;
    bool listedOtherwise;
  } cases[] = {
      {"deleted", "DELETE FROM CURRENCIES WHERE ID = 2", true, true},
      {"factor past the shown decimals", "UPDATE CURRENCIES SET CONVERSION = 350.00001 WHERE ID = 2", false, false},
      {"deleted, its ID given again",
       "DELETE FROM CURRENCIES WHERE ID = 2; INSERT INTO CURRENCIES VALUES (2, 'Yen', 'JPY', 0, 2.0)", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.execDML("DELETE FROM CURRENCIES; INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0),"
               " (2, 'Dólar', 'USD', 0, 350.0)");
    // Both the choice and the target are taken before the other write, so they hold the old row,
    // as a page left open would.
    const ChosenCurrency chosen = ChooseCurrency(db, shown, kSpanish);
    const CurrencyTarget target{CurrencyTarget::kModifyMode, chosen.id, chosen.shown};
    db.execDML(c.otherProgram);
    // Taken after the other write, this is the state that both attempts below must leave as it is,
    // including the absence of the row in the "deleted" case.
    const std::optional<RowValues> theirs = ReadExactRow(db, Table::Currencies, 2);
    // Deleting and storing are tried in turn on the same state, which works because neither may
    // write anything.
    for (const bool remove : {true, false}) {
      try {
        if (remove)
          DeleteCurrency(db, chosen);
        else
          StoreCurrencyEntry(db, {"Dólar", "US$", false, 351.0}, target);
        ADD_FAILURE() << "written";
      } catch (const StaleRowError& stale) {
        EXPECT_EQ(stale.gone(), c.gone);
      }
      EXPECT_EQ(ReadExactRow(db, Table::Currencies, 2), theirs);
    }
    // A page that shows the old row cannot choose it again either, unless the
    // change does not show.
    if (c.listedOtherwise) {
      EXPECT_THROW(ChooseCurrency(db, shown, kSpanish), StaleRowError);
    }
  }
}

}  // namespace
