// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "cli/cli_table.h"

class BalanceBook;
class CppSQLite3DB;

// The balances command's rows, in the order of the Cuentas tree. Csv and json:
// ID, Cuenta, Moneda (the abbreviation), Saldo (the account's own balance in its
// currency), Conciliado (that of its cleared and reconciled rows) and Total
// (its subtree in the book's totals currency). The table indents each name by its depth and names the totals currency in the header. A
// figure without a value is "—" in the table, empty in csv and null in json;
// `notes` receives one line per account saying why. Accounts the tree cannot
// reach are not listed; their number goes to `unreachable`. Throws
// CppSQLite3Exception.
CliTable BalancesTable(CppSQLite3DB& db, const BalanceBook& book, CliFormat format,
                       std::vector<std::string>& notes, int& unreachable);
