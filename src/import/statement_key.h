// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "import/statement_reader.h"

// What the import remembers a statement by: the account number the file
// writes (OFX ACCTID, a QIF account's name, an IBAN or account number above a
// CSV's columns), else the pattern of its file name with every run of digits
// as "#", since banks name their files "movimientos_2024-03.csv".
struct StatementKey {
  std::string key;    // "cuenta:ES1200810000000000001234", "archivo:movimientos_#-#.csv"
  std::string shown;  // Spanish: "la cuenta ES12 0081 0000 0000 0000 1234", "los archivos «movimientos_#-#.csv»"
};

// The key of a statement read with `options` (its chosen account, for a file
// of several; the file name's until one is chosen) from the file `fileName`
// (a bare name or a path).
StatementKey StatementKeyOf(std::string_view bytes, const StatementOptions& options, std::string_view fileName);
