// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"

// An in-memory database with the three tables, and short ways to fill it.
// Sets the number separators to Spanish ones and restores them afterwards.
class JournalDb : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the Spanish ones are set, or TearDown() would put those back instead.
    m_savedSeparators = CurrentSeparators();
    SetCurrentSeparators(kSpanish);
    // An in-memory database belongs to this connection alone, so each test starts empty and a test
    // that needs a second connection has to copy it to a file.
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }
  void TearDown() override { SetCurrentSeparators(m_savedSeparators); }

  // The conversion is pasted into the SQL as a number with a decimal point, while the name is
  // bound. The abbreviation is the name's first three bytes: "Peso" gives "Pes".
  void AddCurrency(std::int64_t id, const std::string& name, const std::string& conversion) {
    db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (" + std::to_string(id) +
                   ", ?, ?, 0, " + conversion + ")",
               {name, name.substr(0, 3)});
  }
  struct Account {
    std::int64_t id;
    std::string name;
    std::int64_t parent = 0;
    int shortcut1 = 0;
    int shortcut2 = 0;
    std::int64_t currency = 1;
    int rplus = 0;
    int rminus = 0;
  };
  void AddAccount(const Account& a) {
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(a.parent) + ", " + std::to_string(a.id) + ", ?, " + std::to_string(a.shortcut1) +
                   ", " + std::to_string(a.shortcut2) + ", " + std::to_string(a.currency) + ", " +
                   std::to_string(a.rplus) + ", " + std::to_string(a.rminus) + ")",
               {a.name});
  }
  // The amount is SQL text too, so "1234.5" keeps its point whatever separators are set. Date and
  // remark are bound and may hold quotes or line breaks.
  void AddTransaction(std::int64_t id, const std::string& date, std::int64_t from, std::int64_t to, const std::string& amount,
                      const std::string& obs) {
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" +
                   std::to_string(id) + ", ?, " + std::to_string(from) + ", " + std::to_string(to) + ", " + amount +
                   ", ?)",
               {date, obs});
  }

  // Decimal separator first, then thousands: 1234567.891 is shown as 1.234.567,89.
  static inline const NumberSeparators kSpanish{",", "."};
  CppSQLite3DB db;

 private:
  NumberSeparators m_savedSeparators;
};
