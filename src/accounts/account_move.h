// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "accounts/account_store.h"

class CppSQLite3DB;

// Moves an account, with its whole branch, below another one (`newParent`,
// none for the top level), both as the tree showed them, in one recorded
// write: one undo puts it back. Balances and statistics follow the parent.
// Throws DataRefusal when the new parent is the account itself or lies in its
// branch ("Una cuenta no puede ir dentro de sí misma ni de sus subcuentas."),
// StaleRowError when either account changed or went since it was shown,
// CppSQLite3Exception on a database error; nothing is written then.
void MoveAccount(CppSQLite3DB& db, const ShownAccount& account, const std::optional<ShownAccount>& newParent);

// The refusal's text.
inline constexpr const char* kMoveIntoOwnBranch = "Una cuenta no puede ir dentro de sí misma ni de sus subcuentas.";
