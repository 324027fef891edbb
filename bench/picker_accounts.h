// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/schema.h"

// Fills an empty in-memory ACCOUNTS table with `count` accounts five levels deep:
// ten top-level accounts, six below each of levels one to three, and the rest
// spread over the fourth level.
inline void FillPickerAccounts(CppSQLite3DB& db, int count = 10000) {
  db.execDML(kCreateAccounts);
  CppSQLite3Transaction transaction(db);
  int next = 1;
  auto add = [&](int parent) {
    db.execDML("INSERT INTO ACCOUNTS (ID, ID_PARENT, NAME) VALUES (" + std::to_string(next) + ", " +
                   std::to_string(parent) + ", ?)",
               {"Cuenta " + std::to_string(next)});
    return next++;
  };
  std::vector<int> level;
  for (int i = 0; i < 10; ++i) level.push_back(add(0));
  for (int depth = 2; depth <= 4; ++depth) {
    std::vector<int> below;
    for (const int parent : level)
      for (int i = 0; i < 6; ++i) below.push_back(add(parent));
    level = below;
  }
  for (std::size_t i = 0; next <= count; ++i) add(level[i % level.size()]);
  transaction.commit();
}
