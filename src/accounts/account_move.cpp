// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/account_move.h"

#include <algorithm>
#include <vector>

#include "accounts/account_branch.h"
#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "data/stale_row.h"

namespace {

// Stops unless the file still holds the account as it was shown.
void RequireShown(CppSQLite3DB& db, const ShownAccount& shown) {
  const std::optional<ShownAccount> now = ReadShownAccount(db, shown.id);
  if (!now) throw StaleRowError(Table::Accounts, true);
  if (*now != shown) throw StaleRowError(Table::Accounts, false);
}

}  // namespace

void MoveAccount(CppSQLite3DB& db, const ShownAccount& account, const std::optional<ShownAccount>& newParent) {
  RecordedWrite write(db, "el traslado de la cuenta «" + account.name + "»");
  RequireShown(db, account);
  if (newParent) {
    RequireShown(db, *newParent);
    // Into its own branch the branch would hang from itself, out of every list.
    const std::vector<std::int64_t> branch = LoadBranchIds(db, account.id);
    if (std::find(branch.begin(), branch.end(), newParent->id) != branch.end()) throw DataRefusal(kMoveIntoOwnBranch);
  }
  const std::int64_t parentId = newParent ? newParent->id : 0;
  if (parentId == account.parentId) return;
  write.Touch(Table::Accounts, account.id);
  db.execDML(accounts_sql::MoveUnder(account.id, parentId));
  write.Commit();
}
