// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "currencies/currency_entry.h"
#include "data/number_text.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "data/stale_row.h"

namespace {

using C = CurrencyControl;
// A new entry carries ID 0, since StoreCurrencyEntry works out the real one. Modes other than
// kModify count as new too, as the case with mode 2 shows.
constexpr int kNew = 0;
constexpr int kModify = CurrencyTarget::kModifyMode;

// Peso is the default; Dólar and Euro are not.
class CurrencyEntryTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so a fresh database in memory; rows changed by one test do
  // not reach the next.
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    // The values go by position: ID, NAME, ABR, DEFAULT_CUR, CONVERSION.
    db.execDML(
        "INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0);"
        "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 350.0);"
        "INSERT INTO CURRENCIES VALUES (3, 'Euro', 'EUR', 0, 380.0);");
  }
  // The condition is pasted into the SQL as it stands, so "1" counts the whole table.
  int Count(const std::string& where) { return db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE " + where); }
  CppSQLite3DB db;
};

// Message 0 means the entry passes, and goes with focus None. In modify mode the ID names the row
// that is left out when looking for a taken name, abbreviation or default.
struct CheckCase {
  const char* what;
  int mode;
  int id;
  CurrencyEntry entry;
  int message;
  C focus;
};

// The order is name, abbreviation, factor, default. An entry with several faults reports the
// earliest one, so the cases with two faults are what hold the order in place.
TEST_F(CurrencyEntryTest, ChecksRunInOrderAndReportTheFirstFailure) {
  const std::optional<double> none;
  // The factor is rounded to ten decimals before it is judged: 0.00000000004 becomes 0 and gives
  // 157, while 0.0000000001 survives and passes. The negative twin also gives 157, not the message
  // for negatives, because the zero test comes first. Texts may have 200 characters, and 201 are
  // refused. Clearing the only default is allowed, which leaves the table with none.
  const std::vector<CheckCase> cases = {
      {"all fine", kNew, 0, {"Real", "BRL", false, 60.0}, 0, C::None},
      {"blank name is not empty", kNew, 0, {"  ", "BRL", false, 60.0}, 0, C::None},
      {"empty name", kNew, 0, {"", "BRL", false, 60.0}, 152, C::Name},
      {"empty name before everything else", kNew, 0, {"", "", true, none}, 152, C::Name},
      {"longest name and abbreviation", kNew, 0, {std::string(200, 'n'), std::string(200, 'a'), false, 60.0}, 0,
       C::None},
      {"name one too long", kNew, 0, {std::string(201, 'n'), "", false, 60.0}, kCurrencyTextTooLongMessage, C::Name},
      {"abbreviation one too long", kNew, 0, {"Real", std::string(201, 'a'), false, 60.0},
       kCurrencyTextTooLongMessage, C::Abr},
      {"name taken", kNew, 0, {"Peso", "BRL", false, 60.0}, 153, C::Name},
      {"name taken by another row in modify", kModify, 2, {"Peso", "USD", false, 350.0}, 153, C::Name},
      {"name differing in case only", kNew, 0, {"peso", "BRL", false, 60.0}, 0, C::None},
      {"empty abr", kNew, 0, {"Real", "", false, 60.0}, 154, C::Abr},
      {"abr taken", kNew, 0, {"Real", "USD", false, 60.0}, 155, C::Abr},
      {"abr taken before a missing factor", kNew, 0, {"Real", "USD", false, none}, 155, C::Abr},
      {"abr differing in case only", kNew, 0, {"Real", "usd", false, 60.0}, 0, C::None},
      {"empty factor text", kNew, 0, {"Real", "BRL", false, none}, 156, C::Conversion},
      {"empty factor text before the default", kNew, 0, {"Real", "BRL", true, none}, 156, C::Conversion},
      {"factor zero", kNew, 0, {"Real", "BRL", false, 0.0}, 157, C::Conversion},
      {"factor rounding to zero", kNew, 0, {"Real", "BRL", false, 0.00000000004}, 157, C::Conversion},
      {"negative factor rounding to zero", kNew, 0, {"Real", "BRL", false, -0.00000000004}, 157, C::Conversion},
      {"zero factor before the default", kNew, 0, {"Real", "BRL", true, 0.0}, 157, C::Conversion},
      {"smallest factor", kNew, 0, {"Real", "BRL", false, 0.0000000001}, 0, C::None},
      {"negative factor", kNew, 0, {"Real", "BRL", false, -2.0}, kConversionNegativeMessage, C::Conversion},
      {"negative factor before the default", kNew, 0, {"Real", "BRL", true, -2.0}, kConversionNegativeMessage,
       C::Conversion},
      {"second default", kNew, 0, {"Real", "BRL", true, 60.0}, 158, C::Default},
      {"second default in modify", kModify, 2, {"Dólar", "USD", true, 350.0}, 158, C::Default},
      {"default unchanged on the current default", kModify, 1, {"Peso", "ARS", true, 1.0}, 0, C::None},
      {"unchecking the only default", kModify, 1, {"Peso", "ARS", false, 1.0}, 0, C::None},
      {"own name and abr in modify", kModify, 3, {"Euro", "EUR", false, 390.0}, 0, C::None},
      {"mode other than 1 is new: own name counts", 2, 3, {"Euro", "EUR", false, 390.0}, 153, C::Name},
      {"vanished row still meets the others", kModify, 9, {"Euro", "X", false, 1.0}, 153, C::Name},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrencyCheck check = CheckCurrencyEntry(db, c.entry, {c.mode, c.id});
    EXPECT_EQ(check.messageId, c.message);
    EXPECT_EQ(check.focus, c.focus);
    EXPECT_EQ(check.Passed(), c.message == 0);
  }
}

// The factor as typed is read only as the number it shows: where the point
// groups thousands, "1.5" and "0.00004" are no factor at all (not 15 and 4).
TEST_F(CurrencyEntryTest, TypedFactorIsReadAsItShows) {
  // The first two members are the decimal sign and the grouping sign; the two syntaxes swap them,
  // so one typed text can be a factor in one and unreadable in the other.
  const AmountSyntax spanish{",", ".", kFactorDecimals, false};
  const AmountSyntax english{".", ",", kFactorDecimals, false};
  struct Case {
    const char* typed;
    const AmountSyntax* syntax;
    int message;
  };
  // With the typed text at hand, 0.00000000004 is unreadable for its eleventh decimal, where the
  // bare value in the test above gives 157. Empty text keeps its own message, 156, apart from
  // unreadable text.
  const Case cases[] = {
      {"1,5", &spanish, 0},
      {"1.5", &spanish, kConversionUnreadableMessage},
      {"0.00004", &spanish, kConversionUnreadableMessage},
      {"1.234,5", &spanish, 0},
      {"1.5", &english, 0},
      {"0.00004", &english, 0},
      {"0.00000000004", &english, kConversionUnreadableMessage},  // an eleventh decimal: not rounded to zero
      {"", &spanish, 156},
      {"-5,0000", &spanish, kConversionNegativeMessage},  // an old file's factor, shown as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The value the field would hand over, read by the same mask.
    const CurrencyEntry entry{"Real", "BRL", false, amount_mask::ParseAmount(c.typed, *c.syntax)};
    // Name and abbreviation are free in the table, so a failure here can come only from the
    // factor.
    const CurrencyCheck check = CheckCurrencyEntry(db, entry, {kNew, 0}, c.typed, *c.syntax);
    EXPECT_EQ(check.messageId, c.message);
    if (c.message != 0) {
      EXPECT_EQ(check.focus, C::Conversion);
    }
  }
  // The text repeats what was typed and names the signs of the syntax in use, so it depends on
  // both extra arguments.
  const CurrencyCheck check = CheckCurrencyEntry(db, {"Real", "BRL", false, std::nullopt}, {kNew, 0}, "1.5", spanish);
  EXPECT_EQ(check.text,
            "La conversión «1.5» no es un número: los decimales van tras «,» y «.» solo separa grupos de tres "
            "cifras, como en 1.234,56.");
}

TEST_F(CurrencyEntryTest, NewIdIsHighestPlusOneAndGapsAreNotReused) {
  struct Case {
    const char* ids;
    int expected;
  };
  // The new ID is one above the highest: 1, 2 and 7 give 8, not the free 3, and an empty table
  // gives 1.
  for (const Case& c : {Case{"", 1}, Case{"1", 2}, Case{"1,2,7", 8}, Case{"7", 8}}) {
    SCOPED_TRACE(c.ids);
    db.execDML("DELETE FROM CURRENCIES");
    std::string id;
    // The loop also visits the closing null, because the last ID has no comma after it to trigger
    // its insert. For an empty list that visit finds no digits and inserts nothing.
    for (const char* p = c.ids;; ++p) {
      if (*p == ',' || *p == '\0') {
        if (!id.empty()) db.execDML("INSERT INTO CURRENCIES (ID, NAME) VALUES (" + id + ", 'n" + id + "')");
        id.clear();
        if (*p == '\0') break;
      } else {
        id += *p;
      }
    }
    EXPECT_EQ(StoreCurrencyEntry(db, {"Real", "BRL", false, 60.0}, {kNew, 0}), c.expected);
    EXPECT_EQ(Count("ID = " + std::to_string(c.expected) + " AND NAME = 'Real' AND ABR = 'BRL'"), 1);
  }
}

TEST_F(CurrencyEntryTest, FactorIsStoredRoundedToTenDecimals) {
  struct Case {
    double typed;
    double stored;
  };
  // 0.333333333333 has twelve decimals and is cut to ten, while 1234.5678901234 has just ten and
  // stays. StoreCurrencyEntry does not repeat the checks: it stores -2.5, which CheckCurrencyEntry
  // refuses, so a caller has to check first.
  for (const Case& c : {Case{0.0001, 0.0001}, Case{1.23456, 1.23456}, Case{1234567.0, 1234567.0},
                        Case{-2.5, -2.5}, Case{0.333333333333, 0.3333333333}, Case{0.0061234, 0.0061234},
                        Case{1234.5678901234, 1234.5678901234}}) {
    SCOPED_TRACE(c.typed);
    const int id = StoreCurrencyEntry(db, {"Real", "BRL", false, c.typed}, {kNew, 0});
    EXPECT_DOUBLE_EQ(*ReadCurrencyEntry(db, id).conversion, c.stored);
    // Without the row the highest ID is 3 again, and each pass starts from the same table.
    db.execDML("DELETE FROM CURRENCIES WHERE ID = " + std::to_string(id));
  }
}

TEST_F(CurrencyEntryTest, ModifyChangesOnlyTheEditedRow) {
  // A target for modifying carries the row as read beforehand, besides its ID.
  const CurrencyTarget target{kModify, 2, ReadExactRow(db, Table::Currencies, 2)};
  EXPECT_EQ(StoreCurrencyEntry(db, {"Dólar estadounidense", "US$", true, 355.12346}, target), 2);
  EXPECT_EQ(Count("ID = 2 AND NAME = 'Dólar estadounidense' AND ABR = 'US$' AND DEFAULT_CUR = 1 "
                  "AND CONVERSION = 355.12346"),
            1);
  // Peso keeps its default mark though row 2 has just received one. Storing touches a single row,
  // and it is CheckCurrencyEntry that keeps a second default out.
  EXPECT_EQ(Count("ID = 1 AND NAME = 'Peso' AND ABR = 'ARS' AND DEFAULT_CUR = 1 AND CONVERSION = 1.0"), 1);
  EXPECT_EQ(Count("ID = 3 AND NAME = 'Euro' AND ABR = 'EUR' AND DEFAULT_CUR = 0 AND CONVERSION = 380.0"), 1);
  EXPECT_EQ(Count("1"), 3);
}

// An update that finds no row is never taken for a saved change.
TEST_F(CurrencyEntryTest, ModifyOfAVanishedIdOpensEmptyAndIsRefused) {
  // Reading a missing row is no error: it gives empty texts and a factor of 0.0, not an absent
  // one. The refusal comes on storing.
  const CurrencyEntry opened = ReadCurrencyEntry(db, 9);
  EXPECT_EQ(opened.name, "");
  EXPECT_EQ(opened.abr, "");
  EXPECT_FALSE(opened.isDefault);
  EXPECT_EQ(opened.conversion, 0.0);

  EXPECT_THROW(StoreCurrencyEntry(db, {"Yen", "JPY", false, 2.5}, {kModify, 9, ReadExactRow(db, Table::Currencies, 9)}),
               StaleRowError);
  // The refused change must not turn into an insert either, so the count stays at three and no Yen
  // appears.
  EXPECT_EQ(Count("1"), 3);
  EXPECT_EQ(Count("NAME = 'Yen' OR ID = 9"), 0);
}

TEST_F(CurrencyEntryTest, NamesWithQuotesRoundTripAndStayUnique) {
  // The apostrophe would end an SQL text literal and the rest would run as a statement, so a name
  // pasted in unescaped would break the insert or drop the table.
  const std::string name = "L'Oréal \"50%\" ; DROP TABLE CURRENCIES; --";
  const std::string abr = "O'R\"";
  const CurrencyEntry entry{name, abr, false, 2.0};
  ASSERT_TRUE(CheckCurrencyEntry(db, entry, {kNew, 0}).Passed());
  const int id = StoreCurrencyEntry(db, entry, {kNew, 0});

  const CurrencyEntry read = ReadCurrencyEntry(db, id);
  EXPECT_EQ(read.name, name);
  EXPECT_EQ(read.abr, abr);
  EXPECT_EQ(LoadCurrencies(db).back().name, name);
  // The same texts must also be matched in the search for taken names, or a quoted name could be
  // stored twice.
  EXPECT_EQ(CheckCurrencyEntry(db, {name, "ZZZ", false, 2.0}, {kNew, 0}).messageId, 153);
  EXPECT_EQ(CheckCurrencyEntry(db, {"Otro", abr, false, 2.0}, {kNew, 0}).messageId, 155);
  // In modify mode the row does not collide with itself, so an entry read back and left unchanged
  // passes.
  EXPECT_TRUE(CheckCurrencyEntry(db, read, {kModify, id}).Passed());
}

TEST_F(CurrencyEntryTest, NamesDifferingInCaseAreBothStored) {
  // The abbreviations, "pesox" and "PESOx", also differ only in case, so both uniqueness checks
  // are exercised on the second pass.
  for (const char* name : {"peso", "PESO"}) {
    const CurrencyEntry entry{name, std::string(name) + "x", false, 1.0};
    ASSERT_TRUE(CheckCurrencyEntry(db, entry, {kNew, 0}).Passed()) << name;
    StoreCurrencyEntry(db, entry, {kNew, 0});
  }
  EXPECT_EQ(Count("NAME IN ('Peso', 'peso', 'PESO')"), 3);
}

TEST_F(CurrencyEntryTest, OpeningReadsTheStoredFields) {
  const CurrencyEntry peso = ReadCurrencyEntry(db, 1);
  EXPECT_EQ(peso.name, "Peso");
  EXPECT_EQ(peso.abr, "ARS");
  EXPECT_TRUE(peso.isDefault);
  EXPECT_EQ(peso.conversion, 1.0);
  // Only the ID is given; the columns left out must open as an empty name, no default and 0.0, as
  // for a missing row.
  db.execDML("INSERT INTO CURRENCIES (ID) VALUES (4)");
  const CurrencyEntry blank = ReadCurrencyEntry(db, 4);
  EXPECT_EQ(blank.name, "");
  EXPECT_FALSE(blank.isDefault);
  EXPECT_EQ(blank.conversion, 0.0);
}

}  // namespace
