// SPDX-License-Identifier: GPL-3.0-or-later
#include "account_branch.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/received_amounts.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"
#include "data/transaction_states.h"

namespace {

// Returns "(1, 2, 3)" for an IN clause; integers only, printed in decimal.

}  // namespace

// Finds, counts, describes and deletes an account together with everything below it. The ids come
// from a breadth-first walk over the parent links, and each is then read as the tree would show
// it. The deletion repeats that reading and compares it with what the user saw before it removes
// anything; the counted contents serve the question's text and set the deletion's upper limit.
std::vector<std::int64_t> LoadBranchIds(CppSQLite3DB& db, std::int64_t rootId) {
  // One scan instead of a query per level: ID_PARENT has no index.
  std::unordered_multimap<std::int64_t, std::int64_t> childrenOf;
  CppSQLite3Query query = db.execQuery(accounts_sql::kParents);
  while (!query.eof()) {
    childrenOf.emplace(query.getInt64Field(0), query.getInt64Field(1));
    query.nextRow();
  }
  std::vector<std::int64_t> branch{rootId};
  // `seen` stops a loop of parents in a damaged file from running for ever.
  std::unordered_set<std::int64_t> seen{rootId};
  // The vector is both result and queue, so the loop goes by index: push_back may move the
  // elements. With 2 and 3 under 1, and 4 under 2, it starts as 1, gains 2 and 3 in either order,
  // then 4.
  for (size_t next = 0; next < branch.size(); ++next) {
    // Below ID 0 hangs the top level, not a branch.
    if (branch[next] == 0) continue;
    const auto [first, last] = childrenOf.equal_range(branch[next]);
    for (auto it = first; it != last; ++it)
      if (seen.insert(it->second).second) branch.push_back(it->second);
  }
  return branch;
}

std::vector<ShownAccount> ReadShownBranch(CppSQLite3DB& db, std::int64_t rootId) {
  std::vector<ShownAccount> branch;
  for (const std::int64_t id : LoadBranchIds(db, rootId)) {
    // LoadBranchIds returns the root even when no such account exists, so a missing root shows
    // only here; a missing account further down is just left out.
    if (std::optional<ShownAccount> account = ReadShownAccount(db, id)) branch.push_back(std::move(*account));
    else if (id == rootId) return {};
  }
  return branch;
}

int DeleteAccountBranch(CppSQLite3DB& db, const std::vector<ShownAccount>& shown, const BranchContents& asked) {
  if (shown.empty()) throw StaleRowError(Table::Accounts, true);
  RecordedWrite write(db, "la eliminación de la cuenta «" + shown.front().name + "»");
  std::vector<ShownAccount> now = ReadShownBranch(db, shown.front().id);
  if (now.empty()) throw StaleRowError(Table::Accounts, true);
  std::vector<ShownAccount> expected = shown;
  const auto byId = [](const ShownAccount& a, const ShownAccount& b) { return a.id < b.id; };
  // Siblings come out of a hash map in no fixed order, so both lists are sorted by id; otherwise a
  // mere difference in order would pass for a changed branch.
  std::sort(now.begin(), now.end(), byId);
  std::sort(expected.begin(), expected.end(), byId);
  if (now != expected) throw StaleRowError(Table::Accounts, false);
  std::vector<std::int64_t> branch;
  for (const ShownAccount& account : now) branch.push_back(account.id);
  const std::string transactions = dunro_sql::NamingAny(branch);
  // Fewer is no harm (one deleted meanwhile goes anyway); more would delete
  // what the user was never told of.
  if (db.execScalar(dunro_sql::CountWhere(transactions)) > asked.transactions)
    throw StaleRowError(Table::Accounts, false);
  // Both tables are touched while the rows still exist: after the deletes the condition would
  // match nothing.
  write.Touch(Table::Accounts, branch);
  write.TouchWhere(Table::Dunro, transactions);
  const int deleted = db.execDML(accounts_sql::DeleteIn(branch));
  ForgetReceivedAmountsWhere(write, db, transactions);
  ForgetStatesWhere(write, db, transactions);
  db.execDML(dunro_sql::DeleteWhere(transactions));
  write.Commit();
  return deleted;
}

BranchContents CountBranchContents(CppSQLite3DB& db, const std::vector<ShownAccount>& shown) {
  BranchContents contents;
  if (shown.empty()) return contents;
  std::vector<std::int64_t> branch;
  for (const ShownAccount& account : shown) branch.push_back(account.id);
  // The root is not its own sub-account; the early return above keeps an empty list from giving
  // -1.
  contents.subAccounts = static_cast<std::int64_t>(shown.size()) - 1;
  contents.transactions = db.execScalar(dunro_sql::CountWhere(dunro_sql::NamingAny(branch)));
  return contents;
}

std::string AccountDeletionLine(const std::string& name, const BranchContents& contents) {
  const auto counted = [](std::int64_t count, const char* one, const char* many) {
    return FormatCount(count) + " " + (count == 1 ? one : many);
  };
  std::string line = "La cuenta «" + name + "», ";
  if (contents.subAccounts == 0 && contents.transactions == 0) return line + "sin subcuentas ni transacciones.";
  line += "con ";
  // Either part may stand alone: 2 and 0 give "con 2 subcuentas.", 0 and 1 give "con 1
  // transacción."
  if (contents.subAccounts > 0) line += counted(contents.subAccounts, "subcuenta", "subcuentas");
  if (contents.subAccounts > 0 && contents.transactions > 0) line += " y ";
  if (contents.transactions > 0) line += counted(contents.transactions, "transacción", "transacciones");
  return line + ".";
}
