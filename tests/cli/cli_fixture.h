// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"

// The command-line tool run on "Dunro.db" in a fresh folder, under the Spanish
// separators whatever the test's locale, its output kept in `out` and `err`.
class CliFixture : public ::testing::Test {
 protected:
  // Creates `file` with the three tables and runs `statements` on it.
  static void Fill(const std::string& file, std::initializer_list<const char*> statements) {
    CppSQLite3DB db;
    db.open(file);
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    for (const char* sql : statements) db.execDML(sql);
  }
  void Fill(std::initializer_list<const char*> statements) { Fill(path, statements); }

  // Runs `sql` on the file, as another program would between two runs of the tool.
  void Execute(const std::string& sql) {
    CppSQLite3DB db;
    db.open(path);
    db.execDML(sql);
  }

  // Runs the tool with `--db path` in front of `args`; returns its exit code.
  int Run(std::vector<std::string> args) { return RunOn(path, std::move(args)); }
  int RunOn(const std::string& file, std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), {"--db", file});
    return RunCli(args, out, err);
  }

  const ScopedSeparators spanish{{",", "."}};
  TempDir dir;
  std::string path = dir.file("Dunro.db");
  std::ostringstream out;
  std::ostringstream err;
};
