// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "widgets/virtual_keys.h"

class CppSQLite3DB;

// The editor control that a failed check sends the keyboard focus to.
enum class AccountField { Name, Shortcut };

// Message number of the refusal of a name too long to keep (its text says why).
inline constexpr int kAccountNameTooLongMessage = -2;

struct AccountCheckFailure {
  int messageId = 0;  // a string-table number, or kAccountNameTooLongMessage
  AccountField focus = AccountField::Name;
  std::string text{};  // the message to show, as the editor shows it
  bool operator==(const AccountCheckFailure&) const = default;
};

// Runs the account editor's three checks in order and returns the first that
// fails: an empty name (150), a name longer than kMaxNameLength characters
// (kAccountNameTooLongMessage), a name another account already has, compared
// exactly (149), a shortcut with both parts non-zero that another account
// already has (151, its text naming that account: "Ya hay una cuenta con ese
// acceso directo: la tiene «Caja»."), the extended-key flag 8 left out on both sides as the
// transaction editor's matching leaves it out. `ownId` is the account being modified, left out of every
// comparison so it may keep its own name and shortcut; none in new mode.
// Returns none when the entries may be stored. Throws CppSQLite3Exception.
std::optional<AccountCheckFailure> CheckAccountEntry(CppSQLite3DB& db, const std::string& name, KeyCombo shortcut,
                                                     std::optional<std::int64_t> ownId);
