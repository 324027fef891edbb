#include "account_branch.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"

namespace {

// Returns "(1, 2, 3)" for an IN clause; integers only, printed in decimal.
std::string IdList(const std::vector<std::int64_t>& ids) {
  std::string list = "(";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(ids[i]);
  }
  return list + ")";
}

}  // namespace

std::vector<std::int64_t> LoadBranchIds(CppSQLite3DB& db, std::int64_t rootId) {
  // One scan instead of a query per level: ID_PARENT has no index.
  std::unordered_multimap<std::int64_t, std::int64_t> childrenOf;
  CppSQLite3Query query = db.execQuery("SELECT ID_PARENT, ID FROM ACCOUNTS");
  while (!query.eof()) {
    childrenOf.emplace(query.getInt64Field(0), query.getInt64Field(1));
    query.nextRow();
  }
  std::vector<std::int64_t> branch{rootId};
  // `seen` stops a loop of parents in a damaged file from running for ever.
  std::unordered_set<std::int64_t> seen{rootId};
  for (size_t next = 0; next < branch.size(); ++next) {
    // Below ID 0 hangs the top level, not a branch.
    if (branch[next] == 0) continue;
    const auto [first, last] = childrenOf.equal_range(branch[next]);
    for (auto it = first; it != last; ++it)
      if (seen.insert(it->second).second) branch.push_back(it->second);
  }
  return branch;
}

int DeleteAccountBranch(CppSQLite3DB& db, std::int64_t rootId) {
  const std::string name = db.execQuery("SELECT NAME FROM ACCOUNTS WHERE ID = " + std::to_string(rootId)).getStringField(0);
  RecordedWrite write(db, "la eliminación de la cuenta «" + name + "»");
  const std::vector<std::int64_t> branch = LoadBranchIds(db, rootId);
  const std::string ids = IdList(branch);
  const std::string transactions = "ACCOUNT_FROM IN " + ids + " OR ACCOUNT_TO IN " + ids;
  write.Touch(Table::Accounts, branch);
  write.TouchWhere(Table::Dunro, transactions);
  const int deleted = db.execDML("DELETE FROM ACCOUNTS WHERE ID IN " + ids);
  db.execDML("DELETE FROM DUNRO WHERE " + transactions);
  write.Commit();
  return deleted;
}
