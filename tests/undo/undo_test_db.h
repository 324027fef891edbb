// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "undo/undo_history.h"

// Every row of the three tables, and of the received amounts where the file
// has them, with each value's type and exact bytes, read straight from
// SQLite: text unconverted, a REAL by its bits.
inline std::vector<std::string> ExactSnapshot(sqlite3* db) {
  std::vector<std::string> rows;
  for (const char* table : {"ACCOUNTS", "DUNRO", "CURRENCIES", "DUNRO_TO_AMOUNT"}) {
    sqlite3_stmt* query = nullptr;
    // A table the file does not hold has no rows.
    if (sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table + " ORDER BY ID").c_str(), -1, &query,
                           nullptr) != SQLITE_OK)
      continue;
    while (sqlite3_step(query) == SQLITE_ROW) {
      std::string row = table;
      for (int c = 0; c < sqlite3_column_count(query); ++c) {
        switch (sqlite3_column_type(query, c)) {
          case SQLITE_INTEGER: row += "|i" + std::to_string(sqlite3_column_int64(query, c)); break;
          case SQLITE_FLOAT:
            row += "|r" + std::to_string(std::bit_cast<std::uint64_t>(sqlite3_column_double(query, c)));
            break;
          case SQLITE_NULL: row += "|null"; break;
          default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, c));
            row += "|t" + std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(query, c)));
          }
        }
      }
      rows.push_back(row);
    }
    sqlite3_finalize(query);
  }
  return rows;
}

// A data file with a small book, the history connected as the program does:
// accounts Casa > {Banco > Tarjeta, Cartera}, Sueldo (R+), Comida (R−); two
// currencies, Dólar used by no account so that it may be deleted; transactions
// inside and outside the Banco branch. One remark holds
// bytes that are no UTF-8 (a file of the Windows program) and one amount has more
// decimals than the program writes (another tool's).
class UndoTestDb {
 public:
  explicit UndoTestDb(const std::string& path) {
    OpenDatabase(db, path);
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'US$', 0, 0.92)");
    db.execDML(
        "INSERT INTO ACCOUNTS VALUES (0, 1, 'Casa', 0, 0, 1, 0, 0), (1, 2, 'Banco', 2, 66, 1, 0, 0),"
        " (2, 3, 'Tarjeta', 0, 0, 1, 0, 0), (1, 4, 'Cartera', 0, 0, 1, 0, 0), (0, 5, 'Sueldo', 0, 0, 1, 1, 0),"
        " (0, 6, 'Comida', 0, 0, 1, 0, 1)");
    db.execDML(
        "INSERT INTO DUNRO VALUES (1, '2024-03-01', 5, 2, 1500.0, 'nómina'),"
        " (2, '2024-03-02', 3, 6, 12.345678, CAST(X'636166E9' AS TEXT)),"
        " (3, '2024-03-03', 4, 6, 7.5, NULL), (4, '2024-03-04', 2, 3, 100.0, 'a la tarjeta'),"
        " (5, '2024-03-05', 5, 4, 50.0, '\"<>&''%')");
  }

  std::vector<std::string> Rows() { return ExactSnapshot(db.handle()); }

  CppSQLite3DB db;
  UndoHistory history;
  ChangeSubscription listening{db.hub(), history};
};
