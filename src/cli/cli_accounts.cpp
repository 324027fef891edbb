// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_accounts.h"

#include <algorithm>

#include "accounts/account_tree_rows.h"
#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"

// Reads the accounts joined with their currencies and lays them out as the rows of a table.
// LoadCliAccounts copies each query row into a CliAccount by column position, so the indexes 0 to
// 10 must follow the column order of kListWithCurrency. AccountsTable then walks the tree's rows,
// which set the order and the depth, and looks up each one's details in that list by ID. The
// lookup is a binary search, so it depends on the query giving ascending IDs.
std::vector<CliAccount> LoadCliAccounts(CppSQLite3DB& db) {
  std::vector<CliAccount> accounts;
  CppSQLite3Query query = db.execQuery(accounts_sql::kListWithCurrency);
  for (; !query.eof(); query.nextRow()) {
    CliAccount account;
    account.id = query.getInt64Field(0);
    account.parentId = query.getInt64Field(1);
    account.name = query.getStringField(2);
    account.shortcut = {static_cast<uint16_t>(query.getIntField(3)), static_cast<uint16_t>(query.getIntField(4))};
    account.currencyId = query.getInt64Field(5);
    account.rplus = query.getIntField(6);
    account.rminus = query.getIntField(7);
    account.hasCurrency = !query.fieldIsNull(8);
    account.currencyName = query.getStringField(9);
    account.currencyAbr = query.getStringField(10);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

// Any nonzero flag counts as set: rplus 1 and rminus 0 give "R+", both set give "R+ R−", neither
// gives an empty text.
std::string AccountMarkText(const CliAccount& account) {
  std::string mark;
  if (account.rplus != 0) mark = "R+";
  if (account.rminus != 0) mark += mark.empty() ? "R−" : " R−";
  return mark;
}

namespace {

// Binary search, so `accounts` must be in ascending ID. The result points into the vector and is
// valid only while that vector is unchanged; an ID not in the list gives null.
const CliAccount* FindById(const std::vector<CliAccount>& accounts, std::int64_t id) {
  const auto found = std::lower_bound(accounts.begin(), accounts.end(), id,
                                      [](const CliAccount& a, std::int64_t wanted) { return a.id < wanted; });
  // lower_bound stops at the first ID not below the wanted one, which may be another account:
  // among 1, 4 and 9, looking for 5 stops at 9.
  return found != accounts.end() && found->id == id ? &*found : nullptr;
}

CliCell Text(std::string text) { return {std::move(text), std::nullopt}; }
CliCell Integer(std::int64_t value) { return {std::to_string(value), static_cast<double>(value), 0}; }

}  // namespace

CliTable AccountsTable(CppSQLite3DB& db, CliFormat format, int& unreachable) {
  const std::vector<CliAccount> accounts = LoadCliAccounts(db);
  const std::vector<AccountTreeRow> tree = LoadAccountTreeRows(db);
  // Both sizes become int before the subtraction, so it is signed: 12 accounts with 10 in the tree
  // give 2.
  unreachable = static_cast<int>(accounts.size()) - static_cast<int>(tree.size());
  const bool indented = format == CliFormat::Table;
  CliTable table;
  table.headers = indented ? std::vector<std::string>{"Cuenta", "Moneda", "Atajo", "Marca", "ID"}
                           : std::vector<std::string>{"ID", "Padre", "Nivel", "Cuenta", "Moneda", "Atajo", "Marca"};
  std::vector<int> depth(tree.size(), 0);
  for (size_t i = 0; i < tree.size(); ++i) {
    // A parent comes before its children, so its depth is already final here. A negative
    // parentIndex leaves the row at depth 0; a grandchild of such a row gets 2 and is indented by
    // four spaces.
    if (tree[i].parentIndex >= 0) depth[i] = depth[static_cast<size_t>(tree[i].parentIndex)] + 1;
    const CliAccount* account = FindById(accounts, tree[i].id);
    // Both reads see the same file, so the tree's accounts are all in the list.
    if (account == nullptr) continue;
    const std::string currency = account->hasCurrency ? account->currencyName : std::string();
    if (indented) {
      // The cells must keep the order of the headers chosen above for the same format.
      table.rows.push_back({Text(std::string(2 * static_cast<size_t>(depth[i]), ' ') + account->name),
                            Text(currency), Text(HotKeyText(account->shortcut)), Text(AccountMarkText(*account)),
                            Integer(account->id)});
    } else {
      table.rows.push_back({Integer(account->id), Integer(account->parentId), Integer(depth[i]), Text(account->name),
                            Text(currency), Text(HotKeyText(account->shortcut)), Text(AccountMarkText(*account))});
    }
  }
  return table;
}
