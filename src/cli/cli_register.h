// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_table.h"

class CppSQLite3DB;

// The register command's rows: Fecha, Contrapartida, Obs, Cargo, Abono, Saldo,
// Estado (empty, C or R) and ID for the transactions of `account` dated from
// `from` to `to` (stored form; empty: no bound), the balance running over the
// whole register; with `coming`, after them the scheduled transactions still
// to come within a month that touch it (no state, no ID), the balance going on.
// `problem` receives why no balance can be counted. Throws CppSQLite3Exception.
CliTable RegisterTable(CppSQLite3DB& db, std::int64_t account, const std::string& from, const std::string& to,
                       bool coming, std::string& problem);

// The kept reconciliations: Cuenta, Fecha, Saldo; of one account when given.
// Throws CppSQLite3Exception.
CliTable ReconciliationsTable(CppSQLite3DB& db, std::optional<std::int64_t> account);
