// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/db_check.h"
#include "currencies/currency_entry.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"

namespace {

constexpr int kOnlyOneDefault = 158;

// What the check says about defaults, and nothing else.
std::vector<std::string> DefaultFindings(CppSQLite3DB& db) {
  std::vector<std::string> lines;
  for (const CheckFinding& finding : CheckDatabase(db))
    if (finding.detail.find("por defecto") != std::string::npos) lines.push_back(finding.detail);
  return lines;
}

// Another program may mark the default with any value: every reader must
// agree on which currency it is, or the list shows one default while the
// editor lets a second be set and the check finds two.
TEST(DefaultCurrencyTest, EveryReaderTakesTheSameStoredValuesForTheDefault) {
  const struct {
    const char* stored;
    bool isDefault;
  } cases[] = {
      {"2", true},     {"-1", true},     {"1", true},     {"'1'", true}, {"4294967296", true},
      {"0", false},    {"NULL", false},  {"0.5", false},  {"'Sí'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CppSQLite3DB db;
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML(std::string("INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 0, 350.0),"
                           " (2, 'Peso', 'ARS', ") + c.stored + ", 1.0), (3, 'Euro', 'EUR', NULL, 380.0)");

    const std::vector<CurrencyRow> rows = LoadCurrencies(db);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CurrencyCells(rows[1], {",", "."})[kCurColDefault], c.isDefault ? "Sí" : "No");
    EXPECT_EQ(ReadCurrencyEntry(db, 2).isDefault, c.isDefault);
    // Statistics, budgets and the totals' currency take the first name.
    if (c.isDefault) EXPECT_EQ(CurrencyNamesDefaultFirst(db).front(), "Peso");
    const CurrencyCheck second =
        CheckCurrencyEntry(db, {"Dólar", "USD", true, 350.0}, {CurrencyTarget::kModifyMode, 1});
    EXPECT_EQ(second.messageId, c.isDefault ? kOnlyOneDefault : 0);

    // Dólar stored as the default too, as the editor would have let it.
    db.execDML("UPDATE CURRENCIES SET DEFAULT_CUR = 1 WHERE ID = 1");
    EXPECT_EQ(DefaultFindings(db),
              c.isDefault ? std::vector<std::string>{"hay más de una moneda por defecto: 1, 2"}
                          : std::vector<std::string>{});
    if (!c.isDefault) EXPECT_EQ(CurrencyNamesDefaultFirst(db).front(), "Dólar");
  }
}

}  // namespace
