// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "register/entry_state.h"

class CppSQLite3DB;

// "Otro programa ha cambiado el estado de la transacción desde que se mostró.
// No se ha guardado nada."
std::string StaleStateText();

// The question asked before a reconciled row is changed or deleted.
inline constexpr const char* kReconciledRowQuestion =
    "Esta transacción está conciliada; si la cambia, el saldo conciliado dejará de coincidir con el extracto";

// The question to ask before transaction `id` is changed or deleted: the one
// above while it is reconciled for one of its accounts, else empty.
// Throws CppSQLite3Exception.
std::string ReconciledWarning(CppSQLite3DB& db, std::int64_t id);

// Writes the state of transaction `id` for `account` as one write of the
// program, while it still is `shown` and the transaction still names the
// account. Throws StaleRowError when the transaction is gone or no longer
// names the account, DataRefusal (StaleStateText) when its state was changed
// meanwhile, CppSQLite3Exception on a database error; nothing is written then.
void WriteState(CppSQLite3DB& db, std::int64_t id, std::int64_t account, EntryState shown, EntryState state);
