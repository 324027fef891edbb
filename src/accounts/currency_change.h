// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "accounts/account_store.h"

class CppSQLite3DB;

// The amounts of an account's transactions are kept in its currency and are
// not converted when that currency changes: the same numbers are then read in
// the new one. Returns the question asked before such a change ("Sus 57
// transacciones pasarán a leerse en Dólar…"), or none when the entry keeps the
// account's currency or no transaction names the account. Reads the file as it
// is now. Throws CppSQLite3Exception.
std::optional<std::string> CurrencyChangeQuestion(CppSQLite3DB& db, const AccountRecord& chosen,
                                                  const AccountEntry& entry);
