// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/schema.h"
#include "register/dunro_reconciled_sql.h"

class CppSQLite3DB;
class RecordedWrite;

// The table, kReconciledTable, is described with its statements in dunro_reconciled_sql.h.

// One finished reconciliation: the statement's end date (YYYY-MM-DD) and its
// ending balance in the account's currency, as the register shows balances.
struct Reconciliation {
  std::int64_t account = 0;
  std::string date;
  double balance = 0.0;

  bool operator==(const Reconciliation&) const = default;
};

// The kept reconciliations, by account and date; of one account only when
// `account` is given. A file without the table has none. Throws
// CppSQLite3Exception.
std::vector<Reconciliation> ReadReconciliations(CppSQLite3DB& db, std::optional<std::int64_t> account = {});

// The last reconciliation of `account`, or none. Throws CppSQLite3Exception.
std::optional<Reconciliation> LastReconciliation(CppSQLite3DB& db, std::int64_t account);

// Keeps a finished reconciliation (replacing one of the same account and
// date) as part of `write`, creating the table the first time. Throws
// CppSQLite3Exception.
void StoreReconciliation(CppSQLite3DB& db, RecordedWrite& write, const Reconciliation& reconciliation);
