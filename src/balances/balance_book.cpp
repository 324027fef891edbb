// SPDX-License-Identifier: GPL-3.0-or-later
#include "balances/balance_book.h"

#include <algorithm>

#include "currencies/currency_list.h"
#include "data/accounts_sql.h"
#include "data/currencies_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/read_snapshot.h"
#include "data/received_amounts.h"
#include "currencies/conversion_rules.h"
#include "transactions/journal_store.h"

namespace {

constexpr const char* kNoCurrencyAssigned =
    "La cuenta no tiene moneda: su saldo no se puede calcular ni sumar a los totales.";
constexpr const char* kCurrencyGone =
    "La moneda de la cuenta ya no existe: su saldo no se puede calcular ni sumar a los totales.";
constexpr const char* kNoCurrencyAtAll = "No hay ninguna moneda en la que sumar los totales.";
constexpr const char* kNothingConvertible =
    "Ninguna cuenta de esta rama tiene una moneda que se pueda convertir: no hay total.";

std::string FactorText(const std::string& currencyName, double factor) {
  return "La moneda «" + currencyName + "» de la cuenta tiene " +
         (factor < 0.0 ? "un factor de conversión negativo" : "factor de conversión 0") +
         ": su saldo no se puede calcular ni sumar a los totales.";
}

// R+ accounts show what they brought in as a positive figure. Subtracting from
// zero keeps an empty balance from showing as "-0,00".
double Shown(double value, const Citemkey& account) { return account.RPLUS != 0 ? 0.0 - value : value; }

}  // namespace

void BalanceBook::Clear() {
  m_accounts.Assign({});
  m_sums.clear();
  m_noCurrencyWhy.clear();
  m_balances.clear();
  m_treeParent.clear();
  m_treeOrder.clear();
  m_subtreeBase.clear();
  m_subtreeLeftOut.clear();
  m_subtreeSize.clear();
  m_denseIndex.clear();
  m_dense = false;
  m_totalsName.clear();
  m_totalsAbr.clear();
  m_totalsProblem.clear();
  m_totalsFactor = 0.0;
}

void BalanceBook::Recount(CppSQLite3DB& db, const std::string& totalsCurrency) {
  Clear();
  try {
    ReadSnapshot snapshot(db);
    ReadBook(db, totalsCurrency);
    CountJournal(db);
  } catch (...) {
    Clear();
    throw;
  }
  FinishCount();
}

bool BalanceBook::Recount(CppSQLite3DB& db, const JournalStore& journal, const std::string& totalsCurrency) {
  Clear();
  bool counted = false;
  try {
    ReadSnapshot snapshot(db);
    ReadBook(db, totalsCurrency);
    // A received amount whose transaction is gone meets no row.
    counted = CountRows(journal, ReadStoredReceivedAmounts(db));
  } catch (...) {
    Clear();
    throw;
  }
  if (!counted) {
    Clear();
    return false;
  }
  FinishCount();
  return true;
}

void BalanceBook::ReadBook(CppSQLite3DB& db, const std::string& totalsCurrency) {
  m_accounts.Reload(db);
  BuildIndex();
  m_sums.assign(m_accounts.size(), Sums{});
  m_balances.assign(m_accounts.size(), AccountBalance{});
  ReadAccountCurrencies(db);
  ReadTotalsCurrency(db, totalsCurrency);
  BuildTreeOrder();
}

void BalanceBook::FinishCount() {
  for (size_t i = 0; i < m_sums.size(); ++i) Settle(i);
  SumSubtrees();
  for (size_t i = 0; i < m_balances.size(); ++i) BuildFigures(i);
}

void BalanceBook::ReadTotalsCurrency(CppSQLite3DB& db, const std::string& totalsCurrency) {
  m_totalsName = totalsCurrency;
  if (m_totalsName.empty()) {
    const std::vector<std::string> names = CurrencyNamesDefaultFirst(db);
    if (names.empty()) {
      m_totalsProblem = kNoCurrencyAtAll;
      return;
    }
    m_totalsName = names.front();
  }
  const CurrencyFactor factor = ReadCurrencyFactor(db, m_totalsName);
  m_totalsFactor = factor.factor;
  m_totalsProblem = factor.problem;
  CppSQLite3Query query = db.execQuery(currencies_sql::kAbrByName, {m_totalsName});
  m_totalsAbr = query.getStringField(0);
}

// The abbreviation of each account's currency, and for an account whose
// amounts cannot be converted the sentence that says why.
void BalanceBook::ReadAccountCurrencies(CppSQLite3DB& db) {
  m_noCurrencyWhy.assign(m_accounts.size(), std::string());
  CppSQLite3Query query = db.execQuery(accounts_sql::kCurrencies);
  for (; !query.eof(); query.nextRow()) {
    const int index = IndexOf(query.getInt64Field(0));
    if (index < 0) continue;
    const auto i = static_cast<size_t>(index);
    const Citemkey& account = m_accounts.Entries()[i];
    m_balances[i].id = account.ID;
    m_balances[i].currencyAbr = query.getStringField(4);
    if (CanConvert(account)) continue;
    if (query.fieldIsNull(2))
      m_noCurrencyWhy[i] = query.getInt64Field(1) == 0 ? kNoCurrencyAssigned : kCurrencyGone;
    else
      m_noCurrencyWhy[i] = FactorText(query.getStringField(3), query.getFloatField(5));
  }
}

void BalanceBook::BuildIndex() {
  const std::vector<Citemkey>& entries = m_accounts.Entries();
  m_dense = false;
  m_denseIndex.clear();
  if (entries.empty()) return;
  const std::int64_t lowest = entries.front().ID;
  const std::int64_t highest = entries.back().ID;
  // IDs are handed out as the highest plus one, so a table by ID is the usual case.
  if (lowest < 0 || highest > static_cast<std::int64_t>(entries.size()) * 4 + 1024) return;
  m_denseIndex.assign(static_cast<size_t>(highest) + 1, -1);
  for (size_t i = 0; i < entries.size(); ++i) m_denseIndex[static_cast<size_t>(entries[i].ID)] = static_cast<int>(i);
  m_dense = true;
}

int BalanceBook::IndexOf(std::int64_t id) const {
  if (m_dense) {
    return id >= 0 && static_cast<size_t>(id) < m_denseIndex.size() ? m_denseIndex[static_cast<size_t>(id)] : -1;
  }
  const std::vector<Citemkey>& entries = m_accounts.Entries();
  const auto found = std::lower_bound(entries.begin(), entries.end(), id,
                                      [](const Citemkey& entry, std::int64_t key) { return entry.ID < key; });
  return found != entries.end() && found->ID == id ? static_cast<int>(found - entries.begin()) : -1;
}

// Parents before their children, depth first, siblings in ascending ID. An
// account whose parent is missing heads a tree of its own; so does the first
// account of a loop of parents (a file edited by hand), where the loop is cut.
void BalanceBook::BuildTreeOrder() {
  const std::vector<Citemkey>& entries = m_accounts.Entries();
  const size_t count = entries.size();
  std::vector<std::vector<int>> children(count);
  std::vector<int> roots;
  for (size_t i = 0; i < count; ++i) {
    const int parent = entries[i].ID_PARENT == 0 ? -1 : IndexOf(entries[i].ID_PARENT);
    if (parent < 0) roots.push_back(static_cast<int>(i));
    else children[static_cast<size_t>(parent)].push_back(static_cast<int>(i));
  }
  m_treeParent.assign(count, -1);
  m_treeOrder.clear();
  m_treeOrder.reserve(count);
  std::vector<bool> visited(count, false);
  std::vector<std::pair<int, size_t>> stack;
  const auto walkFrom = [&](int root) {
    visited[static_cast<size_t>(root)] = true;
    m_treeOrder.push_back(root);
    stack.push_back({root, 0});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      const std::vector<int>& below = children[static_cast<size_t>(node)];
      if (next == below.size()) {
        stack.pop_back();
        continue;
      }
      const int child = below[next++];
      if (visited[static_cast<size_t>(child)]) continue;
      visited[static_cast<size_t>(child)] = true;
      m_treeParent[static_cast<size_t>(child)] = node;
      m_treeOrder.push_back(child);
      stack.push_back({child, 0});  // invalidates `node` and `next`
    }
  };
  for (const int root : roots) walkFrom(root);
  for (size_t i = 0; i < count; ++i)
    if (!visited[i]) walkFrom(static_cast<int>(i));
}

// One pass over the journal, summed by account in memory: SQLite's GROUP BY
// would sort the whole journal first, which takes several times as long. The
// table is read in ID order (its own order, no sort) so that the received
// amounts, in ID order too, are met along the way.
void BalanceBook::CountJournal(CppSQLite3DB& db) {
  ReceivedCursor received(ReadReceivedAmounts(db));
  CppSQLite3Query query = db.execQuery(dunro_sql::kMovesInIdOrder);
  for (; !query.eof(); query.nextRow())
    Add({query.getInt64Field(1), query.getInt64Field(2), query.getFloatField(3), received.At(query.getInt64Field(0))},
        +1, nullptr);
}

// The rows in the store's order, which the exact sums make no matter. The
// received amounts are few: a bitmap of their IDs spares most rows the search.
bool BalanceBook::CountRows(const JournalStore& journal, std::vector<ReceivedAmount> received) {
  const std::int64_t lowest = received.empty() ? 0 : received.front().id;
  const std::int64_t highest = received.empty() ? -1 : received.back().id;
  const auto span = static_cast<std::uint64_t>(highest - lowest + 1);
  std::vector<bool> hasReceived;
  // IDs far apart (a file edited by hand) are searched for without one.
  if (span <= 4 * static_cast<std::uint64_t>(journal.size()) + 65536) {
    hasReceived.assign(static_cast<size_t>(span), false);
    for (const ReceivedAmount& amount : received) hasReceived[static_cast<size_t>(amount.id - lowest)] = true;
  }
  const auto receivedOf = [&](std::int64_t id) -> std::optional<double> {
    if (id < lowest || id > highest) return std::nullopt;
    if (!hasReceived.empty() && !hasReceived[static_cast<size_t>(id - lowest)]) return std::nullopt;
    const auto found = std::lower_bound(received.begin(), received.end(), id,
                                        [](const ReceivedAmount& amount, std::int64_t key) { return amount.id < key; });
    if (found == received.end() || found->id != id) return std::nullopt;
    return found->amount;
  };
  // A row holding a text its numbers do not give (a date in another form
  // too, though dates do not count here) is left to a count of the file.
  return journal.ForEachNumbers([&](const JournalStore::Numbers& row) {
    if (!row.exact) return false;
    Add({row.from, row.to, row.amount, receivedOf(row.id)}, +1, nullptr);
    return true;
  });
}

void BalanceBook::Add(const TransactionMove& move, int sign, std::vector<int>* touched) {
  const int from = IndexOf(move.from);
  const int to = IndexOf(move.to);
  const std::vector<Citemkey>& entries = m_accounts.Entries();
  const Citemkey* source = from >= 0 ? &entries[static_cast<size_t>(from)] : nullptr;
  const Citemkey* destination = to >= 0 ? &entries[static_cast<size_t>(to)] : nullptr;
  // Each account the row names, once.
  const auto each = [&](auto change) {
    const int named[] = {from, to == from ? -1 : to};
    for (const int index : named) {
      if (index < 0) continue;
      change(m_sums[static_cast<size_t>(index)]);
      if (touched != nullptr) touched->push_back(index);
    }
  };
  switch (WhyLeftOut(source, destination)) {
    case LeftOutReason::MissingAccount:
      each([&](Sums& sums) { sums.leftOutMissingAccount += sign; });
      return;
    case LeftOutReason::NoCurrency:
      each([&](Sums& sums) { sums.leftOutNoCurrency += sign; });
      return;
    case LeftOutReason::None: break;
  }
  // Exact: taking a transaction out leaves the sums as if it had never been in.
  const auto put = [sign](ExactSum& sum, double value) { sum.Add(sign > 0 ? value : -value); };
  const double value = BaseValue(move.amount, *source);
  put(m_sums[static_cast<size_t>(from)].outgoing, value);
  // What arrived, where it was kept; else the amount at today's factors.
  put(m_sums[static_cast<size_t>(to)].incoming, move.received ? BaseValue(*move.received, *destination) : value);
  if (touched != nullptr) {
    touched->push_back(from);
    touched->push_back(to);
  }
}

void BalanceBook::Settle(size_t index) {
  Sums& sums = m_sums[index];
  sums.incomingValue = sums.incoming.Value();
  sums.outgoingValue = sums.outgoing.Value();
}

// Each account's convertible balance in the base unit, added up from the
// leaves: a transfer inside a branch adds to one member what it takes from
// another, so the branch's sum stays as it was.
void BalanceBook::SumSubtrees() {
  const std::vector<Citemkey>& entries = m_accounts.Entries();
  const size_t count = entries.size();
  m_subtreeBase.assign(count, 0.0);
  m_subtreeLeftOut.assign(count, 0);
  m_subtreeSize.assign(count, 1);
  for (size_t i = 0; i < count; ++i) {
    if (CanConvert(entries[i])) m_subtreeBase[i] = m_sums[i].incomingValue - m_sums[i].outgoingValue;
    else m_subtreeLeftOut[i] = 1;
  }
  for (auto it = m_treeOrder.rbegin(); it != m_treeOrder.rend(); ++it) {
    const auto i = static_cast<size_t>(*it);
    const int parent = m_treeParent[i];
    if (parent < 0) continue;
    const auto p = static_cast<size_t>(parent);
    m_subtreeBase[p] += m_subtreeBase[i];
    m_subtreeLeftOut[p] += m_subtreeLeftOut[i];
    m_subtreeSize[p] += m_subtreeSize[i];
  }
}

void BalanceBook::BuildFigures(size_t i) {
  const Citemkey& account = m_accounts.Entries()[i];
  const Sums& sums = m_sums[i];
  AccountBalance& balance = m_balances[i];
  balance.id = account.ID;
  balance.leftOutNoCurrency = sums.leftOutNoCurrency;
  balance.leftOutMissingAccount = sums.leftOutMissingAccount;
  balance.accountsLeftOut = m_subtreeLeftOut[i];

  // Divided once, on the finished sums, as the statistics divide theirs.
  if (CanConvert(account))
    balance.own = {Shown(sums.incomingValue / account.CONV - sums.outgoingValue / account.CONV, account), {}};
  else
    balance.own = {std::nullopt, m_noCurrencyWhy[i]};

  if (!m_totalsProblem.empty())
    balance.total = {std::nullopt, m_totalsProblem};
  else if (m_subtreeLeftOut[i] == m_subtreeSize[i])
    balance.total = {std::nullopt, m_subtreeSize[i] == 1 ? m_noCurrencyWhy[i] : std::string(kNothingConvertible)};
  else
    balance.total = {Shown(m_subtreeBase[i] / m_totalsFactor, account), {}};
}

std::vector<std::int64_t> BalanceBook::Apply(const std::optional<TransactionMove>& before,
                                             const std::optional<TransactionMove>& after) {
  std::vector<int> touched;
  if (before) Add(*before, -1, &touched);
  if (after) Add(*after, +1, &touched);
  if (touched.empty()) return {};
  for (const int index : touched) Settle(static_cast<size_t>(index));
  SumSubtrees();
  // The accounts named and everything above them; each once.
  std::vector<int> changed;
  std::vector<bool> seen(m_balances.size(), false);
  for (int index : touched) {
    for (; index >= 0 && !seen[static_cast<size_t>(index)]; index = m_treeParent[static_cast<size_t>(index)]) {
      seen[static_cast<size_t>(index)] = true;
      changed.push_back(index);
    }
  }
  std::vector<std::int64_t> ids;
  ids.reserve(changed.size());
  for (const int index : changed) {
    BuildFigures(static_cast<size_t>(index));
    ids.push_back(m_balances[static_cast<size_t>(index)].id);
  }
  return ids;
}

const AccountBalance* BalanceBook::Find(std::int64_t id) const {
  const int index = IndexOf(id);
  return index >= 0 ? &m_balances[static_cast<size_t>(index)] : nullptr;
}
