// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "data/number_separators.h"
#include "data/sqlite_setup.h"
#include "import/sgml_catalogs.h"

// The tool prints amounts as the program's lists do, with the user's separators.
int main(int argc, char** argv) {
  IgnoreCatalogsBesideStatements();
  StopSqliteMemoryCounts();
  std::setlocale(LC_ALL, "");
  ReadLocaleSeparators();
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunCli(args, std::cout, std::cerr);
}
