// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "data/number_separators.h"
#include "register/account_register.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"

class CppSQLite3DB;

// A register row chosen for a change: its transaction as the journal lists it
// (the texts the editor opens with) and as the file holds it.
struct ChosenRegisterRow {
  JournalRow listed;
  ChosenTransaction chosen;
};

// Chooses the transaction of row `index` of the register, while the file still
// holds it as the register shows it (date, accounts, remark, amounts).
// Throws StaleRowError when it is gone or would show otherwise now,
// CppSQLite3Exception on a database error.
ChosenRegisterRow ChooseRegisterRow(CppSQLite3DB& db, const AccountRegister& accountRegister, std::size_t index,
                                    const NumberSeparators& separators);
