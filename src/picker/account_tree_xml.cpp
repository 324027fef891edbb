// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/account_tree_xml.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "picker/account_tree_writer.h"

namespace {

struct AccountRow {
  std::int64_t id;
  std::string name;
};

// Children of each parent ID in ascending ID, read with one query. Rows whose
// ID_PARENT is not an integer (NULL, text, a fraction) equal no parent ID, as in
// the per-level statement.
std::unordered_map<std::int64_t, std::vector<AccountRow>> ReadChildrenByParent(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, std::vector<AccountRow>> children;
  CppSQLite3Query query =
      db.execQuery(accounts_sql::kTreeOfIntegerParents);
  while (!query.eof()) {
    children[query.getInt64Field(0)].push_back({query.getInt64Field(1), query.getStringField(2)});
    query.nextRow();
  }
  return children;
}

// One open branch: the account, where its start tag begins, and its next child.
struct Branch {
  std::int64_t id;
  std::size_t startTag;
  const std::vector<AccountRow>* children;
  std::size_t next;
  bool hasChildren;
};

}  // namespace

std::string BuildAccountTreeXml(CppSQLite3DB& db) {
  const auto children = ReadChildrenByParent(db);
  const std::vector<AccountRow> none;
  auto childrenOf = [&](std::int64_t id) -> const std::vector<AccountRow>* {
    const auto found = children.find(id);
    return found == children.end() ? &none : &found->second;
  };
  auto onPath = [](const std::vector<Branch>& path, std::int64_t id) {
    for (const Branch& branch : path)
      if (branch.id == id) return true;
    return false;
  };

  std::string text = std::string(kAccountTreeDeclaration) + "<root>\n";
  // Depth first without recursion, so a long chain of accounts cannot exhaust
  // the stack.
  std::vector<Branch> path{{0, std::string::npos, childrenOf(0), 0, false}};
  while (!path.empty()) {
    Branch& branch = path.back();
    if (branch.next == branch.children->size()) {
      SettleElement(text, branch.startTag, branch.id, branch.hasChildren);
      path.pop_back();
      continue;
    }
    const AccountRow& row = (*branch.children)[branch.next++];
    if (onPath(path, row.id)) continue;
    branch.hasChildren = true;
    const std::size_t startTag = text.size();
    AppendPlaceholderStartTag(text, row.id, row.name);
    path.push_back({row.id, startTag, childrenOf(row.id), 0, false});
  }
  text += "</root>";
  return text;
}

std::string BuildAccountTreeXmlPerLevel(CppSQLite3DB& db) { return CAccountTreeWriter(db).Build(); }
