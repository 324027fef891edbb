// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "balances/transaction_move.h"
#include "accounts/account_cache.h"
#include "data/exact_sum.h"
#include "data/received_amounts.h"

class CppSQLite3DB;
class JournalStore;

// One figure of the balances: a value, or none ("—") with the reason.
struct BalanceFigure {
  std::optional<double> value;
  std::string reason;  // why there is no value; empty when there is one

  bool operator==(const BalanceFigure&) const = default;
};

// What the balances say about one account.
struct AccountBalance {
  std::int64_t id = 0;
  std::string currencyAbr;  // the abbreviation of the account's currency; empty without one
  // What came in minus what went out over the whole journal, in the account's
  // own currency. An R+ account shows what it brought in as a positive figure.
  BalanceFigure own;
  // Its own balance plus those of all accounts below it, each converted into
  // the totals currency; reversed when the account itself is R+.
  BalanceFigure total;
  // Transactions that name this account and that the rules of the statistics
  // left out (conversion_rules.h).
  int leftOutNoCurrency = 0;
  int leftOutMissingAccount = 0;
  // Accounts of its subtree (itself included) without a convertible balance,
  // which the total leaves out.
  int accountsLeftOut = 0;
};

// The balance of every account, computed by the rules of the statistics, so
// that an account without sub-accounts shows the "Total" the statistics give
// for it over all dates in its own currency (reversed for R+), and a transfer
// inside a branch leaves the branch's total unchanged. One exception: where a
// transfer between two currencies kept the amount that arrived
// (data/received_amounts.h), the destination gains that amount, not the source
// amount at today's factors, so a rate changed later leaves its balance as it
// was; the totals still convert each balance at today's factors. Kept in memory and
// updated per written transaction from the row images the change hub carries
// (data/change_hub.h).
class BalanceBook {
 public:
  // Reads the accounts, the currencies and the whole journal (one pass) in one
  // read transaction. `totalsCurrency` names the currency of the totals; empty
  // takes the default currency, or the first one when none is marked, as the
  // currency lists preselect it. Throws CppSQLite3Exception; the book is then empty.
  void Recount(CppSQLite3DB& db, const std::string& totalsCurrency = {});
  // The same, with the journal's rows taken from `journal`, which must hold
  // every transaction of the file as it stands (CurrentJournal::CurrentStore):
  // the accounts, the currencies and the few received amounts are still read
  // from the file, the journal is not. The figures are those Recount gives.
  // Returns false, with the book empty, when a row holds a text its numbers do
  // not give (put by its texts, or a date in another form): the file is then
  // to be counted. Throws
  // CppSQLite3Exception; the book is then empty.
  bool Recount(CppSQLite3DB& db, const JournalStore& journal, const std::string& totalsCurrency = {});
  // Forgets every figure, as a failed recount leaves the book.
  void Clear();

  // Takes one written transaction out as it was (`before`) and in as it is
  // (`after`), without reading the file. Returns the IDs of the accounts whose
  // figures changed: those it names and all accounts above them.
  std::vector<std::int64_t> Apply(const std::optional<TransactionMove>& before,
                                  const std::optional<TransactionMove>& after);

  // The figures of an account, or nullptr when the book does not hold it.
  const AccountBalance* Find(std::int64_t id) const;
  size_t size() const { return m_balances.size(); }
  bool empty() const { return m_balances.empty(); }

  // The currency the totals are in: its name and abbreviation (empty when the
  // file has no currency), and why there are no totals (empty when there are).
  const std::string& TotalsCurrencyName() const { return m_totalsName; }
  const std::string& TotalsCurrencyAbr() const { return m_totalsAbr; }
  const std::string& TotalsProblem() const { return m_totalsProblem; }

 private:
  // Sums in the base unit of the transactions an account took part in, exact
  // so that neither the order of the rows nor an update one at a time moves them.
  struct Sums {
    ExactSum incoming;
    ExactSum outgoing;
    // Their values, rounded once after each change (rounding an exact sum is
    // far dearer than adding to it).
    double incomingValue = 0.0;
    double outgoingValue = 0.0;
    int leftOutNoCurrency = 0;
    int leftOutMissingAccount = 0;
  };

  void ReadTotalsCurrency(CppSQLite3DB& db, const std::string& totalsCurrency);
  void ReadAccountCurrencies(CppSQLite3DB& db);
  void BuildIndex();
  void BuildTreeOrder();
  // Everything but the journal's rows, in the read transaction of a recount.
  void ReadBook(CppSQLite3DB& db, const std::string& totalsCurrency);
  void CountJournal(CppSQLite3DB& db);
  bool CountRows(const JournalStore& journal, std::vector<ReceivedAmount> received);
  void FinishCount();
  int IndexOf(std::int64_t id) const;
  // Adds (sign +1) or removes (-1) one transaction; returns the indexes it touched.
  void Add(const TransactionMove& move, int sign, std::vector<int>* touched);
  // Rounds the sums of the account at `index` after a change of them.
  void Settle(size_t index);
  void SumSubtrees();
  void BuildFigures(size_t index);

  CAccountCache m_accounts;
  std::vector<Sums> m_sums;                  // by index in m_accounts
  std::vector<std::string> m_noCurrencyWhy;  // by index; empty for a convertible account
  std::vector<AccountBalance> m_balances;    // by index
  // The tree: each account's parent index (-1 at the top, or when its parent is
  // missing or a loop was cut there) and the accounts parents first.
  std::vector<int> m_treeParent;
  std::vector<int> m_treeOrder;
  // The subtree sums in the base unit, and how many accounts each leaves out.
  std::vector<double> m_subtreeBase;
  std::vector<int> m_subtreeLeftOut;
  std::vector<int> m_subtreeSize;
  // ID -> index when the IDs are dense enough for a table; else a binary search.
  std::vector<int> m_denseIndex;
  bool m_dense = false;

  std::string m_totalsName;
  std::string m_totalsAbr;
  std::string m_totalsProblem;
  double m_totalsFactor = 0.0;
};
