// SPDX-License-Identifier: GPL-3.0-or-later
#include "account_checks.h"

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/name_length.h"
#include "res/string_table.h"

namespace {

// The 16 bits of the stored modifier flags without the extended-key flag.
constexpr int kModifierMask = 0xFFFF & ~hotkey::kExtended;

// True when another account has exactly this name (SQLite's = is case-sensitive).
bool NameTaken(CppSQLite3DB& db, const std::string& name, std::optional<std::int64_t> ownId) {
  return db.execScalar(accounts_sql::CountNamed(ownId), {name}) > 0;
}

// The name of another account with the same modifiers and key, if any. The
// transaction editor matches keys without the extended-key flag 8, so the flag
// must not make two accounts on one key look different here.
std::optional<std::string> ShortcutHolder(CppSQLite3DB& db, KeyCombo shortcut, std::optional<std::int64_t> ownId) {
  CppSQLite3Query query =
      db.execQuery(accounts_sql::NameOnShortcut(kModifierMask, shortcut.modifiers, shortcut.key, ownId));
  if (query.eof()) return std::nullopt;
  return std::string(query.getStringField(0));
}

}  // namespace

std::optional<AccountCheckFailure> CheckAccountEntry(CppSQLite3DB& db, const std::string& name, KeyCombo shortcut,
                                                     std::optional<std::int64_t> ownId) {
  // No trimming: a name of blanks is a name.
  if (name.empty()) return AccountCheckFailure{ids::kAccountNameEmpty, AccountField::Name, LoadString(ids::kAccountNameEmpty)};
  if (std::optional<std::string> tooLong = NameLengthRefusal(name))
    return AccountCheckFailure{kAccountNameTooLongMessage, AccountField::Name, std::move(*tooLong)};
  if (NameTaken(db, name, ownId))
    return AccountCheckFailure{ids::kAccountNameTaken, AccountField::Name, LoadString(ids::kAccountNameTaken)};
  // A shortcut without modifiers (or without a key) is not unique by rule.
  shortcut.modifiers = static_cast<uint16_t>(shortcut.modifiers & kModifierMask);
  if (shortcut.modifiers == 0 || shortcut.key == 0) return std::nullopt;
  // The message says which account holds the shortcut, so the user knows where to free it.
  if (const std::optional<std::string> holder = ShortcutHolder(db, shortcut, ownId))
    return AccountCheckFailure{ids::kAccountShortcutTaken, AccountField::Shortcut,
                               LoadString(ids::kAccountShortcutTaken) + ": la tiene «" + *holder + "»."};
  return std::nullopt;
}
