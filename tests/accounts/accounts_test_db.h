// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"

// An in-memory database with the three tables and short ways to fill them.
class AccountsTestDb {
 public:
  // An in-memory database belongs to its connection, so each object starts with empty tables and
  // its data goes when it does.
  AccountsTestDb() {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }

  // The name is bound as a parameter, so quotes in it need no escaping. Both marks are stored as
  // 0; a test that needs one sets it afterwards with its own SQL. Parent 0 puts the account at the
  // top level.
  void AddAccount(std::int64_t id, std::int64_t parent, const std::string& name, int shortcut1 = 0, int shortcut2 = 0,
                  std::int64_t idCur = 0) {
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(parent) + ", " + std::to_string(id) + ", ?, " + std::to_string(shortcut1) + ", " +
                   std::to_string(shortcut2) + ", " + std::to_string(idCur) + ", 0, 0)",
               {name});
  }
  void AddTransaction(std::int64_t id, std::int64_t from, std::int64_t to) {
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" + std::to_string(id) +
               ", '2024-03-05', " + std::to_string(from) + ", " + std::to_string(to) + ", 10.00, '')");
  }
  // ABR takes the first three bytes of the name, not three letters: in UTF-8 "Dólar" gives "Dó",
  // as the ó fills two bytes.
  void AddCurrency(std::int64_t id, const std::string& name, int isDefault) {
    db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (" + std::to_string(id) +
                   ", ?, ?, " + std::to_string(isDefault) + ", 1.0000)",
               {name, name.substr(0, 3)});
  }
  // Gives the query's single value, so it also reads an ID or another number from one row.
  std::int64_t Count(const std::string& sql) { return db.execScalar(sql); }

  CppSQLite3DB db;
};
