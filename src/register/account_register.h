// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "register/register_row.h"
#include "accounts/account_cache.h"
#include "transactions/journal_entry.h"

class CppSQLite3DB;

// The register of one account: every transaction that touches it (for a
// folder, its whole branch, transfers inside the branch left out), oldest
// first (by date, then by ID as the journal lists them), each with the running
// balance after it. Counted by the balances' rules, so that the last balance
// is the account's Cuentas figure: its own balance for an account without
// sub-accounts, the branch total for a folder in the folder's currency, R+
// reversed. Kept in memory and updated per written transaction.
class AccountRegister {
 public:
  // Reads the register of `account`. Throws CppSQLite3Exception; the register
  // is then empty.
  void Load(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t account);

  std::int64_t Account() const { return m_account; }
  bool IsFolder() const { return m_members.size() > 1; }
  const std::vector<RegisterRow>& Rows() const { return m_rows; }
  // Why no balance can be counted (the account's currency is missing or has
  // no usable factor); empty when it can.
  const std::string& Problem() const { return m_problem; }

  // The balance after the last row, and that of the cleared and reconciled
  // rows alone; none when there is a problem.
  std::optional<double> Balance() const;
  std::optional<double> ClearedBalance() const;

  // The index of the row of transaction `id`, or none.
  std::optional<std::size_t> IndexOf(std::int64_t id) const;

  // Takes a written transaction out as it was and in as it is now (`received`
  // its received amount), keeping the state of a row whose account in the
  // register stays the same. Returns the index of the first row whose balance
  // changed (Rows().size() when none did).
  std::size_t Apply(const std::optional<JournalEntry>& before, const std::optional<JournalEntry>& after,
                    std::optional<double> received = std::nullopt);

  // Takes transaction `id` out as it was and in as the file holds it now (its
  // received amount too), as Apply does. Returns the index of the first row
  // whose balance changed. Throws CppSQLite3Exception; the register is then
  // unchanged.
  std::size_t Reread(CppSQLite3DB& db, std::int64_t id);

  // The row `entry` makes in this register, or none when it does not touch the
  // branch from outside; its balance is not counted.
  std::optional<RegisterRow> RowOf(const JournalEntry& entry, std::optional<double> received) const;

  // Sets the state of the row of transaction `id`; false when there is none.
  bool SetState(std::int64_t id, EntryState state);

  // True when `id` is one of the accounts the register counts.
  bool IsMember(std::int64_t id) const { return m_members.count(id) != 0; }
  const std::vector<std::int64_t>& Members() const { return m_memberList; }
  // The accounts as the register read them; true when it shows R+ reversed.
  const CAccountCache& Accounts() const { return m_accounts; }
  bool Reversed() const { return m_reversed; }

 private:
  void FindBranch(const CAccountCache& accounts, std::int64_t account);
  void Recount(std::size_t from);
  // Where a row of that date and ID goes: after every row before it.
  std::size_t PlaceOf(const std::string& date, std::int64_t id) const;
  double Shown(double raw) const { return m_reversed ? 0.0 - raw : raw; }

  std::int64_t m_account = 0;
  CAccountCache m_accounts;
  std::unordered_set<std::int64_t> m_members;
  std::vector<std::int64_t> m_memberList;
  double m_factor = 0.0;  // the register's currency factor
  bool m_reversed = false;
  std::string m_problem;
  std::vector<RegisterRow> m_rows;
  std::vector<double> m_raw;  // running sum before reversal, per row
};
