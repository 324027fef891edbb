// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A large journal for the benchmarks: 1,000,000 transactions over 20 years
// (2005-2024) between 500 accounts in 3 currencies, entered in random date order.
// Built once and kept in /tmp, since building it takes far longer than a run.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/schema.h"

namespace big_journal {

inline constexpr int kTransactions = 1000000;
inline constexpr int kAccounts = 500;
inline constexpr int kTopLevel = 20;  // 1-4 R+, 5-12 R-, 13-20 ordinary
inline constexpr int kYears = 20;
inline constexpr int kFirstYear = 2005;
// A top-level ordinary account; its subtree holds about a tenth of the accounts.
inline constexpr int kSubtreeRoot = 13;
inline constexpr const char* kSubtreeRootName = "Cuenta 13";
inline constexpr const char* kPath = "/tmp/dunro_bench_journal_v1.db";

inline void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

inline void Build(const std::string& path) {
  CppSQLite3DB db;
  db.open(path);
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML(
      "INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92),"
      " (3, 'Libra', 'GBP', 0, 1.17)");
  std::mt19937 random(20240101);
  db.execDML("BEGIN");
  // Top-level marks are inherited by the whole branch, as users build their trees.
  std::vector<int> rootOf(kAccounts + 1, 0);
  for (int id = 1; id <= kAccounts; ++id) {
    const int parent = id <= kTopLevel ? 0 : 1 + static_cast<int>(random() % static_cast<unsigned>(id - 1));
    rootOf[id] = parent == 0 ? id : rootOf[parent];
    const int root = rootOf[id];
    const int rplus = root <= 4 ? 1 : 0;
    const int rminus = root >= 5 && root <= 12 ? 1 : 0;
    const int currency = id % 10 == 0 ? 2 : (id % 15 == 0 ? 3 : 1);
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "INSERT INTO ACCOUNTS VALUES (%d, %d, 'Cuenta %d', 0, 0, %d, %d, %d)", parent, id, id,
                  currency, rplus, rminus);
    db.execDML(sql);
  }
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db.handle(), "INSERT INTO DUNRO VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr),
        db.handle());
  std::uniform_int_distribution<int> day(0, kYears * 365 - 1);
  std::uniform_int_distribution<int> account(1, kAccounts);
  std::uniform_int_distribution<int> cents(100, 500000);
  for (int id = 1; id <= kTransactions; ++id) {
    const int d = day(random);
    const int year = kFirstYear + d / 365;
    const int month = 1 + (d % 365) / 31 % 12;
    const int dayOfMonth = 1 + (d % 365) % 28;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, dayOfMonth);
    int from = account(random);
    int to = account(random);
    if (to == from) to = to % kAccounts + 1;
    const std::string remark = "Movimiento " + std::to_string(id % 977);
    sqlite3_bind_int(insert, 1, id);
    sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, from);
    sqlite3_bind_int(insert, 4, to);
    sqlite3_bind_double(insert, 5, cents(random) / 100.0);
    sqlite3_bind_text(insert, 6, remark.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(insert), db.handle());
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  db.execDML("COMMIT");
}

// The path of the journal file, building it first when it is not there yet.
inline const std::string& Path() {
  static const std::string path = [] {
    if (!std::filesystem::exists(kPath)) {
      const std::string building = std::string(kPath) + ".building";
      std::filesystem::remove(building);
      Build(building);
      std::filesystem::rename(building, kPath);
    }
    return std::string(kPath);
  }();
  return path;
}

// The big journal cut to its first `transactions` IDs (a random sample of dates,
// since IDs were given in random date order); the full file for the full count.
// Kept in /tmp like the big file.
inline std::string PathOf(int transactions) {
  const std::string& full = Path();
  if (transactions >= kTransactions) return full;
  const std::string path = "/tmp/dunro_bench_journal_v1_" + std::to_string(transactions) + ".db";
  if (std::filesystem::exists(path)) return path;
  const std::string building = path + ".building";
  std::filesystem::remove(building);
  {
    CppSQLite3DB db;
    db.open(building);
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("ATTACH DATABASE ? AS big", {full});
    db.execDML("INSERT INTO ACCOUNTS SELECT * FROM big.ACCOUNTS");
    db.execDML("INSERT INTO CURRENCIES SELECT * FROM big.CURRENCIES");
    db.execDML("INSERT INTO DUNRO SELECT * FROM big.DUNRO WHERE ID <= " + std::to_string(transactions));
  }
  std::filesystem::rename(building, path);
  return path;
}

// The big journal in a file this program made (which says so in its header,
// so that opening it reads no remark to choose the text encoding). Kept in
// /tmp like the big file.
inline const std::string& MadeHerePath() {
  static const std::string path = [] {
    const std::string& full = Path();
    const std::string kept = "/tmp/dunro_bench_journal_v1_made_here.db";
    if (std::filesystem::exists(kept)) return kept;
    const std::string building = kept + ".building";
    std::filesystem::remove(building);
    {
      CppSQLite3DB db;
      OpenDatabase(db, building);
      db.execDML("ATTACH DATABASE ? AS big", {full});
      for (const char* table : {"ACCOUNTS", "DUNRO", "CURRENCIES"})
        db.execDML(std::string("INSERT INTO ") + table + " SELECT * FROM big." + table);
    }
    std::filesystem::rename(building, kept);
    return kept;
  }();
  return path;
}

// The big journal with the amount that arrived kept for every tenth
// transaction (100,000 of them), as a household moving money between its
// currencies would have. Kept in /tmp like the big file.
inline const std::string& WithReceivedPath() {
  static const std::string path = [] {
    const std::string& full = Path();
    const std::string kept = "/tmp/dunro_bench_journal_v1_received.db";
    if (std::filesystem::exists(kept)) return kept;
    const std::string building = kept + ".building";
    std::filesystem::remove(building);
    std::filesystem::copy_file(full, building);
    {
      CppSQLite3DB db;
      db.open(building);
      db.execDML("CREATE TABLE DUNRO_TO_AMOUNT (ID INTEGER PRIMARY KEY, AMOUNT REAL)");
      db.execDML("INSERT INTO DUNRO_TO_AMOUNT SELECT ID, ROUND(AMOUNT * 1.08, 2) FROM DUNRO WHERE ID % 10 = 0");
    }
    std::filesystem::rename(building, kept);
    return kept;
  }();
  return path;
}

// The big journal as the Windows program keeps it: its text in Windows-1252,
// with "Dólar" among the currency names (`plainNames`: "Dolar", so that only
// the remarks can say the encoding) and an accented remark on every fiftieth
// transaction. Kept in /tmp like the big file.
inline const std::string& WindowsProgramPath(bool plainNames) {
  static std::string paths[2];
  std::string& path = paths[plainNames ? 1 : 0];
  if (!path.empty()) return path;
  const std::string& full = Path();
  path = std::string("/tmp/dunro_bench_journal_v1_windows") + (plainNames ? "_plain" : "") + ".db";
  if (std::filesystem::exists(path)) return path;
  const std::string building = path + ".building";
  std::filesystem::remove(building);
  std::filesystem::copy_file(full, building);
  {
    CppSQLite3DB db;
    db.open(building);
    db.execDML(plainNames ? "UPDATE CURRENCIES SET NAME = 'Dolar' WHERE ID = 2"
                          : "UPDATE CURRENCIES SET NAME = CAST(X'44F36C6172' AS TEXT) WHERE ID = 2");
    // "Café " and the ID, in Windows-1252.
    db.execDML("UPDATE DUNRO SET OBS = CAST(X'436166E920' AS TEXT) || ID WHERE ID % 50 = 0");
  }
  std::filesystem::rename(building, path);
  return path;
}

}  // namespace big_journal
