// SPDX-License-Identifier: GPL-3.0-or-later
#include "account_tree_rows.h"

#include <unordered_map>
#include <utility>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"

namespace {

struct StoredAccount {
  std::int64_t id;
  std::string name;
};

// Children of each parent ID, each list in ascending ID because the scan is.
using ChildrenByParent = std::unordered_map<std::int64_t, std::vector<StoredAccount>>;

// Returns all accounts grouped by ID_PARENT; throws CppSQLite3Exception.
ChildrenByParent ReadChildrenByParent(CppSQLite3DB& db) {
  ChildrenByParent children;
  CppSQLite3Query query = db.execQuery(accounts_sql::kTree);
  while (!query.eof()) {
    children[query.getInt64Field(0)].push_back({query.getInt64Field(1), query.getStringField(2)});
    query.nextRow();
  }
  return children;
}

// Takes a parent's children out of the map, so each account is added once even
// with a loop of parents in a damaged file (an account with ID 0 would
// otherwise be its own child).
std::vector<StoredAccount> TakeChildren(ChildrenByParent& children, std::int64_t parentId) {
  const auto found = children.find(parentId);
  if (found == children.end()) return {};
  std::vector<StoredAccount> taken = std::move(found->second);
  children.erase(found);
  return taken;
}

// One level being walked: its accounts and the next one to add.
struct Level {
  std::vector<StoredAccount> accounts;
  size_t next = 0;
  int parentIndex = -1;
};

}  // namespace

std::vector<AccountTreeRow> LoadAccountTreeRows(CppSQLite3DB& db) {
  ChildrenByParent children = ReadChildrenByParent(db);
  std::vector<AccountTreeRow> rows;
  // An explicit stack: a chain of thousands of levels must not exhaust the call stack.
  std::vector<Level> stack;
  stack.push_back({TakeChildren(children, 0), 0, -1});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.accounts.size()) {
      stack.pop_back();
      continue;
    }
    StoredAccount& account = level.accounts[level.next++];
    const int index = static_cast<int>(rows.size());
    rows.push_back({account.id, std::move(account.name), level.parentIndex, false});
    std::vector<StoredAccount> below = TakeChildren(children, account.id);
    if (below.empty()) continue;
    rows.back().hasChildren = true;
    stack.push_back({std::move(below), 0, index});  // invalidates `level`
  }
  return rows;
}
