// SPDX-License-Identifier: GPL-3.0-or-later
#include "account_store.h"

#include "data/accounts_sql.h"
#include "data/currencies_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "data/stale_row.h"

namespace {

// The values that insert and update store alike, filled by position: swapping rplus and rminus
// would still compile. The name is left out because both callers pass it as a separate statement
// argument.
accounts_sql::Fields StoredFields(const AccountEntry& entry, std::int64_t currencyId) {
  return {entry.shortcut.modifiers, entry.shortcut.key, currencyId, entry.rplus, entry.rminus};
}

}  // namespace

std::optional<AccountRecord> LoadAccountRecord(CppSQLite3DB& db, std::int64_t id) {
  // The exact row before the fields: should the row change between the two
  // reads, the write then refuses instead of overwriting what the editor never showed.
  std::optional<RowValues> shown = ReadExactRow(db, Table::Accounts, id);
  if (!shown) return std::nullopt;
  CppSQLite3Query account = db.execQuery(accounts_sql::SelectById(id));
  // The row can also vanish between the two reads, so its absence is checked a second time.
  if (account.eof()) return std::nullopt;
  AccountRecord record;
  record.id = account.getInt64Field("ID");
  record.idParent = account.getInt64Field("ID_PARENT");
  record.name = account.getStringField("NAME");
  record.shortcut.modifiers = static_cast<uint16_t>(account.getIntField("SHORTCUT1"));
  record.shortcut.key = static_cast<uint16_t>(account.getIntField("SHORTCUT2"));
  record.rplus = account.getIntField("RPLUS");
  record.rminus = account.getIntField("RMINUS");
  const std::int64_t currencyId = account.getInt64Field("ID_CUR");
  // A missing row reads as the empty name.
  record.currencyName = db.execQuery(currencies_sql::SelectById(currencyId)).getStringField("NAME");
  record.shown = std::move(*shown);
  return record;
}

std::optional<ShownAccount> ReadShownAccount(CppSQLite3DB& db, std::int64_t id) {
  // The columns are read by position, so the query must yield ID, parent ID and name in that
  // order.
  const CppSQLite3Query account = db.execQuery(accounts_sql::ShownById(id));
  if (account.eof()) return std::nullopt;
  return ShownAccount{account.getInt64Field(0), account.getInt64Field(1), account.getStringField(2)};
}

void UpdateAccount(CppSQLite3DB& db, const AccountRecord& chosen, const AccountEntry& entry) {
  const std::int64_t id = chosen.id;
  // Opened before the lookups and checks, so that they and the update belong to one recorded
  // write; a throw on the way leaves before Commit.
  RecordedWrite write(db, "el cambio de la cuenta «" + entry.name + "»");
  const std::int64_t currencyId = IdByName(db, Table::Currencies, entry.currencyName);
  write.Touch(Table::Accounts, id);
  // Compares the row with the snapshot taken when the editor loaded it, so a change made meanwhile
  // is refused instead of overwritten.
  RequireRowAsShown(db, Table::Accounts, id, chosen.shown);
  const int changed = db.execDML(accounts_sql::Update(id, StoredFields(entry, currencyId)), {entry.name});
  RequireOneRowChanged(changed, Table::Accounts);
  write.Commit();
}

std::int64_t InsertAccount(CppSQLite3DB& db, const std::optional<ShownAccount>& parent, const AccountEntry& entry) {
  RecordedWrite write(db, "la nueva cuenta «" + entry.name + "»");
  // An account below a parent that went would hang nowhere: no list could show it.
  if (parent) {
    // The comparison covers ID, parent and name: a parent that was only renamed or moved is
    // refused too, with false for changed where a missing one gives true.
    const std::optional<ShownAccount> now = ReadShownAccount(db, parent->id);
    if (!now) throw StaleRowError(Table::Accounts, true);
    if (*now != *parent) throw StaleRowError(Table::Accounts, false);
  }
  // Top-level accounts store 0 as their parent, which is where the tree walk starts.
  const std::int64_t parentId = parent ? parent->id : 0;
  const std::int64_t currencyId = IdByName(db, Table::Currencies, entry.currencyName);
  // Taken inside the write and before Touch, which needs the ID of the row about to be inserted.
  const std::int64_t id = NewId(db, Table::Accounts);
  write.Touch(Table::Accounts, id);
  db.execDML(accounts_sql::Insert(parentId, id, StoredFields(entry, currencyId)), {entry.name});
  write.Commit();
  return id;
}
