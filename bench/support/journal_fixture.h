// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared data for the benchmarks: a journal of the size a long-time user has, an
// account tree far larger than any real one, and the process's peak memory.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/schema.h"

namespace bench {

// Peak resident memory of this process in kB (VmHWM from /proc); 0 when unreadable.
inline long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Creates the three tables in an empty database.
inline void CreateTables(CppSQLite3DB& db) {
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
}

// Creates the tables and fills them in one transaction: one currency, `accounts`
// accounts (the first 20 at the top, the rest spread below them) and
// `transactions` transactions with dates over 25 years, amounts and remarks
// spread out. Non-ASCII names and remarks make an existing file read as UTF-8.
// The same seed gives the same journal on every run. Throws CppSQLite3Exception.
inline void FillJournal(CppSQLite3DB& db, int accounts, int transactions) {
  CreateTables(db);
  CppSQLite3Transaction transaction(db);
  db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (1, 'Peso', 'ARS', 1, 1.0)");
  for (int id = 1; id <= accounts; ++id)
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(id > 20 ? (id % 20) + 1 : 0) + ", " + std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {"Cuenta número " + std::to_string(id)});
  std::mt19937 random(7);
  const auto below = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
  char date[36];  // room for three of any int: the compiler cannot see the bounds
  for (int id = 1; id <= transactions; ++id) {
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + below(25), 1 + below(12), 1 + below(28));
    const int from = 1 + below(accounts);
    const int to = 1 + below(accounts);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%d.%02d", below(1000000), below(100));
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" +
                   std::to_string(id) + ", ?, " + std::to_string(from) + ", " + std::to_string(to) + ", " + amount +
                   ", ?)",
               {date, "compra en el almacén " + std::to_string(below(5000))});
  }
  transaction.commit();
}

// Number of accounts FillAccountTree makes.
inline constexpr int kTreeAccounts = 10000;

// Creates the tables and, in one transaction, 10,000 accounts: 100 at the top,
// 9 below each, 10 below each of those (100 + 900 + 9,000), and `transactions`
// transactions among them, all on one day. Throws CppSQLite3Exception.
inline void FillAccountTree(CppSQLite3DB& db, int transactions) {
  CreateTables(db);
  CppSQLite3Transaction transaction(db);
  int id = 0;
  const auto add = [&](int parent) {
    ++id;
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(parent) + ", " + std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {"Cuenta " + std::to_string(id)});
    return id;
  };
  for (int top = 0; top < 100; ++top) {
    const int a = add(0);
    for (int mid = 0; mid < 9; ++mid) {
      const int b = add(a);
      for (int leaf = 0; leaf < 10; ++leaf) add(b);
    }
  }
  for (int t = 1; t <= transactions; ++t)
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(t) + ", '2024-03-05', " + std::to_string(t % id + 1) +
               ", " + std::to_string((t * 7) % id + 1) + ", 1.00, '')");
  transaction.commit();
}

}  // namespace bench
