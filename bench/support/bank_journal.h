// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy of the big journal in which every fifth transaction pays from or into
// one bank account without sub-accounts (about 200,000 rows of its register).
// Made once and kept in /tmp beside the big journal.

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/cppsqlite3_db.h"
#include "support/big_journal.h"

namespace bank_journal {

// The bank account: the last one, which has no sub-accounts.
inline constexpr std::int64_t kBank = big_journal::kAccounts;

inline const std::string& Path() {
  static const std::string path = [] {
    const std::string copy = "/tmp/dunro_bench_register_v1.db";
    const std::string building = copy + ".building";
    if (std::filesystem::exists(copy)) return copy;
    std::filesystem::remove(building);
    std::filesystem::copy_file(big_journal::Path(), building);
    {
      CppSQLite3DB db;
      db.open(building);
      const std::string bank = std::to_string(kBank);
      db.execDML("UPDATE DUNRO SET ACCOUNT_FROM = " + bank + " WHERE ID % 10 = 0 AND ACCOUNT_TO <> " + bank);
      db.execDML("UPDATE DUNRO SET ACCOUNT_TO = " + bank + " WHERE ID % 10 = 5 AND ACCOUNT_FROM <> " + bank);
    }
    std::filesystem::rename(building, copy);
    return copy;
  }();
  return path;
}

}  // namespace bank_journal
