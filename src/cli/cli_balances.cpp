// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_balances.h"

#include <algorithm>

#include "accounts/account_tree_rows.h"
#include "balances/balance_book.h"
#include "balances/balance_text.h"
#include "cli/cli_accounts.h"
#include "data/number_separators.h"
#include "register/cleared_balances.h"
#include "accounts/account_cache.h"

namespace {

// Turns a counted balance book into the rows of a table, one for each account of the tree that the
// book knows. The book supplies the own and total figures, while the cleared figures are read from
// the file in one pass through an account cache. Text, Integer and Figure build the cells, and
// BalancesTable joins them in tree order. The book is only read, so the caller must have counted
// it beforehand.
CliCell Text(std::string text) { return {std::move(text), std::nullopt}; }
CliCell Integer(std::int64_t value) { return {std::to_string(value), static_cast<double>(value), 0}; }

// A figure without a value becomes the "—" cell with no number and its last flag set; otherwise
// the cell carries the formatted text and, beside it, the number that ShownValue makes of the
// figure.
CliCell Figure(const BalanceFigure& figure) {
  if (!figure.value) return {std::string(kNoBalance), std::nullopt, 2, true};
  const double value = ShownValue(*figure.value);
  return {BalanceText(figure, CurrentSeparators()), value};
}

}  // namespace

CliTable BalancesTable(CppSQLite3DB& db, const BalanceBook& book, CliFormat format,
                       std::vector<std::string>& notes, int& unreachable) {
  const std::vector<CliAccount> accounts = LoadCliAccounts(db);
  const std::vector<AccountTreeRow> tree = LoadAccountTreeRows(db);
  // The account list is loaded only for this difference; the rows below take their names from the
  // tree and their figures from the book.
  unreachable = static_cast<int>(accounts.size()) - static_cast<int>(tree.size());
  const bool indented = format == CliFormat::Table;
  CliTable table;
  const std::string& abr = book.TotalsCurrencyAbr();
  table.headers = indented ? std::vector<std::string>{"Cuenta", "Moneda", "Saldo", "Conciliado",
                                                      abr.empty() ? "Total" : "Total (" + abr + ")", "ID"}
                           : std::vector<std::string>{"ID", "Cuenta", "Moneda", "Saldo", "Conciliado", "Total"};
  CAccountCache cache;
  // The cache must be filled before the two calls that receive it, ReadClearedBalances here and
  // ClearedBalanceOf in the loop.
  cache.Reload(db);
  const std::unordered_map<std::int64_t, double> cleared = ReadClearedBalances(db, cache);
  std::vector<int> depth(tree.size(), 0);
  for (size_t i = 0; i < tree.size(); ++i) {
    // The parent's row comes earlier in the tree, so its depth is already known: a child of a top
    // account gets 1 and a two-space indent.
    if (tree[i].parentIndex >= 0) depth[i] = depth[static_cast<size_t>(tree[i].parentIndex)] + 1;
    const AccountBalance* balance = book.Find(tree[i].id);
    // The book and the tree read the same file.
    if (balance == nullptr) continue;
    const std::string& name = tree[i].name;
    const std::string currency = balance->currencyAbr;
    // The cleared balance has a value exactly where the balance has one.
    const std::optional<double> clearedValue =
        balance->own.value ? ClearedBalanceOf(cleared, cache, balance->id) : std::nullopt;
    // Without a value the cleared figure borrows the reason of the own balance, so both cells are
    // missing on the same grounds.
    const BalanceFigure clearedFigure{clearedValue, clearedValue ? std::string() : balance->own.reason};
    if (indented) {
      table.rows.push_back({Text(std::string(2 * static_cast<size_t>(depth[i]), ' ') + name), Text(currency),
                            Figure(balance->own), Figure(clearedFigure), Figure(balance->total),
                            Integer(balance->id)});
    } else {
      table.rows.push_back({Integer(balance->id), Text(name), Text(currency), Figure(balance->own),
                            Figure(clearedFigure), Figure(balance->total)});
    }
    // The reason of a total that the totals currency leaves out is said once, by the caller.
    const std::string why = !balance->own.value ? balance->own.reason
                            : (!balance->total.value && book.TotalsProblem().empty()) ? balance->total.reason
                                                                                       : std::string();
    // The own balance's reason goes first, so an account lacking both figures still gets a single
    // line, its name followed by the reason.
    if (!why.empty()) notes.push_back(name + ": " + why);
  }
  return table;
}
