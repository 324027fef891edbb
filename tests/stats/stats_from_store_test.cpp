// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics summed from the list's rows against the statistics read from
// the file, over the same books: equal to the last bit, for every grouping,
// with and without an account and dates, whatever order the list is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../transactions/journal_fixture.h"
#include "accounts/account_cache.h"
#include "data/received_amounts.h"
#include "stats/expense_breakdown.h"
#include "stats/stats_engine.h"
#include "stats/stats_from_store.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"

namespace {

using G = StatsGrouping;

void ExpectSameResult(const StatsResult& fromStore, const StatsResult& fromFile) {
  EXPECT_EQ(fromStore.message, fromFile.message);
  EXPECT_EQ(fromStore.focus, fromFile.focus);
  EXPECT_EQ(fromStore.leftOutNoCurrency, fromFile.leftOutNoCurrency);
  EXPECT_EQ(fromStore.leftOutMissingAccount, fromFile.leftOutMissingAccount);
  ASSERT_EQ(fromStore.rows.size(), fromFile.rows.size());
  for (size_t i = 0; i < fromFile.rows.size(); ++i) {
    SCOPED_TRACE(fromFile.rows[i].period);
    EXPECT_EQ(fromStore.rows[i].period, fromFile.rows[i].period);
    // Exactly: a sum in another order would differ in its last bits.
    EXPECT_EQ(fromStore.rows[i].outgoing, fromFile.rows[i].outgoing);
    EXPECT_EQ(fromStore.rows[i].incoming, fromFile.rows[i].incoming);
    EXPECT_EQ(fromStore.rows[i].total, fromFile.rows[i].total);
    EXPECT_EQ(fromStore.rows[i].remark, fromFile.rows[i].remark);
  }
}

void ExpectSameBreakdown(const ExpenseBreakdown& fromStore, const ExpenseBreakdown& fromFile) {
  EXPECT_EQ(fromStore.message, fromFile.message);
  EXPECT_EQ(fromStore.total, fromFile.total);
  ASSERT_EQ(fromStore.slices.size(), fromFile.slices.size());
  for (size_t i = 0; i < fromFile.slices.size(); ++i) {
    EXPECT_EQ(fromStore.slices[i].accountId, fromFile.slices[i].accountId);
    EXPECT_EQ(fromStore.slices[i].name, fromFile.slices[i].name);
    EXPECT_EQ(fromStore.slices[i].amount, fromFile.slices[i].amount);
  }
}

class StatsFromStoreTest : public JournalDb {
 protected:
  // Two currencies besides the euro with factors of many decimals; income,
  // expenses, a folder with an account of another currency inside.
  void AddAccounts() {
    AddCurrency(1, "EUR", "1");
    AddCurrency(2, "USD", "1.0870000001");
    AddCurrency(3, "YEN", "0.0061234");
    db.execDML("UPDATE CURRENCIES SET DEFAULT_CUR = 1 WHERE ID = 1");
    AddAccount({.id = 1, .name = "Sueldo", .rplus = 1});
    AddAccount({.id = 2, .name = "Casa"});
    AddAccount({.id = 3, .name = "Banco", .parent = 2});
    AddAccount({.id = 4, .name = "Caja", .parent = 2});
    AddAccount({.id = 5, .name = "Cuenta USA", .parent = 3, .currency = 2});
    AddAccount({.id = 6, .name = "Comida", .rminus = 1});
    AddAccount({.id = 7, .name = "Viajes", .currency = 3, .rminus = 1});
    AddAccount({.id = 8, .name = "Fuera"});
    AddAccount({.id = 9, .name = "Regalos", .currency = 2, .rplus = 1});
  }

  // Transactions entered in no date order, several on one day, some with
  // the amount that arrived kept apart.
  void AddJournal(int transactions, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> day(0, 729);
    std::uniform_int_distribution<int> account(1, 9);
    std::uniform_int_distribution<int> cents(1, 250000);
    db.execDML(std::string(kCreateReceived));
    for (int id = 1; id <= transactions; ++id) {
      const int from = account(random);
      int to = account(random);
      if (to == from) to = from % 9 + 1;
      const int d = id % 7 == 0 ? 100 : day(random);
      char date[11];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2023 + d / 365, 1 + d % 365 / 31 % 12, 1 + d % 28);
      // The amount as SQL works it out: no locale comes between.
      AddTransaction(id, date, from, to, std::to_string(cents(random)) + " / 100.0", "nota " + std::to_string(id));
      if (id % 11 == 0)
        db.execDML("INSERT INTO DUNRO_TO_AMOUNT VALUES (" + std::to_string(id) + ", 1234.5)");
    }
  }

  std::unique_ptr<JournalStore> Store() { return LoadJournalStore(db, cache, kSpanish); }

  // Every grouping, without and with an account (a folder, a leaf, an
  // expense), without and with dates, in two currencies.
  void ExpectSameForEveryInput(const JournalStore& store) {
    for (const G grouping : {G::Total, G::Dia, G::Mes, G::Ano, G::Todos})
      for (const char* account : {"", "Casa", "Banco", "Comida"})
        for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
                 {"", ""}, {"15/03/2023", "10/10/2024"}, {"01/06/2024", ""}, {"", "11/04/2023"}})
          for (const char* currency : {"EUR", "YEN"}) {
            const StatsInputs inputs{from, to, account, currency, grouping};
            SCOPED_TRACE(std::string(GroupingName(grouping)) + " " + account + " " + from + "-" + to + " " + currency);
            const std::optional<StatsResult> fromStore = ComputeStatsFromStore(db, cache, store, inputs);
            ASSERT_TRUE(fromStore);
            ExpectSameResult(*fromStore, ComputeStats(db, cache, inputs));
            if (*account != '\0') continue;
            const std::optional<ExpenseBreakdown> expenses = ComputeExpensesFromStore(db, cache, store, inputs, 3);
            ASSERT_TRUE(expenses);
            ExpectSameBreakdown(*expenses, ComputeExpenses(db, cache, inputs, 3));
          }
  }

  CAccountCache cache;
};

TEST_F(StatsFromStoreTest, EqualsTheFileForEveryGroupingAccountAndRange) {
  AddAccounts();
  AddJournal(400, 1);
  cache.Reload(db);
  ExpectSameForEveryInput(*Store());
}

// The list sorted another way (here its rows reversed) sums the same.
TEST_F(StatsFromStoreTest, TheListsOrderDoesNotChangeTheSums) {
  AddAccounts();
  AddJournal(400, 2);
  cache.Reload(db);
  std::unique_ptr<JournalStore> store = Store();
  std::vector<std::uint32_t> reversed(store->size());
  std::iota(reversed.rbegin(), reversed.rend(), 0u);
  store->Reorder(reversed);
  ExpectSameForEveryInput(*store);
}

// What cannot be summed is left out and counted the same way from both.
TEST_F(StatsFromStoreTest, LeftOutTransactionsAreCountedAlike) {
  AddAccounts();
  AddCurrency(4, "CERO", "0");
  AddAccount({.id = 10, .name = "Huérfana", .currency = 99});
  AddAccount({.id = 11, .name = "Nula", .currency = 4});
  AddJournal(60, 3);
  AddTransaction(100, "2024-02-02", 10, 6, "10", "sin moneda");
  AddTransaction(101, "2024-02-02", 11, 6, "6", "factor 0");
  AddTransaction(102, "2024-02-03", 3, 98, "8", "cuenta borrada");
  AddTransaction(103, "2024-02-03", 97, 3, "8", "cuenta borrada");
  AddTransaction(104, "2024-02-04", 3, 6, "NULL", "sin importe");
  AddTransaction(105, "2024-02-04", 6, 3, "-25.5", "devolución");
  cache.Reload(db);
  ExpectSameForEveryInput(*Store());
}

// A row whose date is not in the stored form sorts and compares as only
// SQLite knows: the file must be read then; a refusal is the engine's.
TEST_F(StatsFromStoreTest, AStoreThatCannotStandForTheFileSaysSo) {
  AddAccounts();
  AddJournal(20, 4);
  cache.Reload(db);
  const StatsInputs mes{"", "", "", "EUR", G::Mes};
  EXPECT_TRUE(ComputeStatsFromStore(db, cache, *Store(), mes));
  const struct {
    const char* what;
    StatsInputs inputs;
  } refusals[] = {
      {"a currency gone", {"", "", "", "Libra", G::Mes}},
      {"a date cut short", {"1/1/24", "", "", "EUR", G::Mes}},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    const std::optional<StatsResult> fromStore = ComputeStatsFromStore(db, cache, *Store(), c.inputs);
    ASSERT_TRUE(fromStore);
    EXPECT_TRUE(fromStore->Refused());
    ExpectSameResult(*fromStore, ComputeStats(db, cache, c.inputs));
  }
  AddTransaction(50, "2017-1-5", 3, 6, "9", "a mano");
  EXPECT_FALSE(ComputeStatsFromStore(db, cache, *Store(), mes));
  EXPECT_FALSE(ComputeExpensesFromStore(db, cache, *Store(), mes));
}

}  // namespace
