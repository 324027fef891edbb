// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/account_register.h"

#include <algorithm>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/read_snapshot.h"
#include "data/received_amounts.h"
#include "register/received_by_id.h"
#include "currencies/conversion_rules.h"
#include "transactions/journal_load.h"

namespace {

// Builds an account's register from the journal and keeps it in step with single changes. Load
// collects the members of the branch, turns journal entries into rows through RowOf, adds the kept
// states and has Recount fill in the balances. Apply and Reread then replace one row and recount
// only from the first place affected. m_rows and m_raw run in parallel, so an insertion or removal
// in one must be made in the other too. m_raw holds the sums before the R+ reversal, which lets a
// count resume midway.
constexpr const char* kNoFactor =
    "La cuenta no tiene una moneda que se pueda convertir: su saldo no se puede calcular.";

// Dates compare as stored text and equal ones fall back to the ID: on a row's own date, ID 5 goes
// before a row with ID 7, while ID 7 does not.
bool Before(const std::string& date, std::int64_t id, const RegisterRow& row) {
  const int order = date.compare(row.date);
  return order < 0 || (order == 0 && id < row.id);
}

}  // namespace

void AccountRegister::Load(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t account) {
  m_rows.clear();
  m_raw.clear();
  m_accounts = accounts;
  m_account = account;
  // Has to run before the query, which selects by m_memberList, and before RowOf, which asks
  // IsMember.
  FindBranch(accounts, account);
  const Citemkey* own = accounts.Find(account);
  m_reversed = own != nullptr && own->RPLUS != 0;
  // A factor of 0.0 stands for "cannot be counted": it sets m_problem here and keeps RowOf from
  // dividing by it.
  m_factor = own != nullptr && CanConvert(*own) ? own->CONV : 0.0;
  m_problem = m_factor > 0.0 ? std::string() : std::string(kNoFactor);
  try {
    // Received amounts, entries and states are all read while this one snapshot is held.
    ReadSnapshot snapshot(db);
    const std::unordered_map<std::int64_t, double> received = ReceivedById(db);
    CppSQLite3Query query = db.execQuery(dunro_sql::SelectNamingAny(m_memberList));
    JournalEntry entry;
    for (; !query.eof(); query.nextRow()) {
      entry.id = query.getInt64Field(0);
      entry.date = query.getStringField(1);
      entry.from = query.getInt64Field(2);
      entry.to = query.getInt64Field(3);
      entry.amount = query.getFloatField(4);
      entry.remark = query.getStringField(5);
      const auto found = received.find(entry.id);
      std::optional<RegisterRow> row =
          RowOf(entry, found == received.end() ? std::nullopt : std::optional<double>(found->second));
      if (row) m_rows.push_back(std::move(*row));
    }
    const std::unordered_map<std::int64_t, EntryState> states = ReadStates(db, m_memberList);
    if (!states.empty())
      for (RegisterRow& row : m_rows)
        if (const auto state = states.find(row.id); state != states.end()) row.state = state->second;
  } catch (...) {
    // A half-read list would pass for a complete register. m_raw is still empty here, so both
    // vectors end up with the same size.
    m_rows.clear();
    throw;
  }
  Recount(0);
}

// The account and every account below it; a loop of parents (a file edited by
// hand) is cut where it closes.
void AccountRegister::FindBranch(const CAccountCache& accounts, std::int64_t account) {
  m_members = {account};
  m_memberList = {account};
  // The list is also the queue of parents still to search, and it grows during the walk, hence the
  // index: push_back may invalidate iterators. An account is appended only when m_members did not
  // hold it yet, so the walk ends.
  for (std::size_t next = 0; next < m_memberList.size(); ++next) {
    const std::int64_t parent = m_memberList[next];
    for (const Citemkey& entry : accounts.Entries())
      if (entry.ID_PARENT == parent && entry.ID != account && m_members.insert(entry.ID).second)
        m_memberList.push_back(entry.ID);
  }
}

std::optional<RegisterRow> AccountRegister::RowOf(const JournalEntry& entry, std::optional<double> received) const {
  const Citemkey* source = m_accounts.Find(entry.from);
  const Citemkey* destination = m_accounts.Find(entry.to);
  bool fromInside = IsMember(entry.from);
  bool toInside = IsMember(entry.to);
  if (fromInside && toInside) {
    // A transfer inside the branch moves nothing, unless one side is a member
    // whose balance cannot be counted: the branch's total leaves that member
    // out, so for the total the money left (or reached) the branch.
    const bool fromCounts = source != nullptr && CanConvert(*source);
    const bool toCounts = destination != nullptr && CanConvert(*destination);
    fromInside = fromCounts;
    toInside = toCounts;
  }
  // Equal flags mean that the branch total does not change: either both sides count in it or
  // neither does.
  if (fromInside == toInside) return std::nullopt;
  RegisterRow row;
  row.id = entry.id;
  row.date = entry.date;
  row.remark = entry.remark;
  row.member = fromInside ? entry.from : entry.to;
  row.other = fromInside ? entry.to : entry.from;
  const Citemkey* member = fromInside ? source : destination;
  // An uncounted row is still listed, but without a charge or credit worked out, and Recount
  // carries the balance past it unchanged.
  row.counted = m_factor > 0.0 && WhyLeftOut(source, destination) == LeftOutReason::None && CanConvert(*member);
  if (!row.counted) return row;
  // The register's own account needs no conversion of its own amounts.
  const bool own = row.member == m_account;
  if (fromInside) {
    row.charge = own ? entry.amount : BaseValue(entry.amount, *source) / m_factor;
  } else if (received) {
    // The received amount is in the member's own currency. With 50 received, a CONV of 2 and a
    // register factor of 4, the credit is 50 * 2 / 4 = 25.
    row.credit = own ? *received : *received * member->CONV / m_factor;
  } else {
    // Without a received amount only the source's amount is known, so it is converted from the
    // source's currency even for the register's own account.
    row.credit = BaseValue(entry.amount, *source) / m_factor;
  }
  return row;
}

void AccountRegister::Recount(std::size_t from) {
  m_raw.resize(m_rows.size());
  // The sums before `from` must still be right, as counting goes on from the last of them. After a
  // credit of 100 and a charge of 30 the sums are 100 and 70; a change to the second row restarts
  // from 100.
  double raw = from == 0 ? 0.0 : m_raw[from - 1];
  for (std::size_t i = from; i < m_rows.size(); ++i) {
    RegisterRow& row = m_rows[i];
    if (row.counted) raw += row.credit - row.charge;
    m_raw[i] = raw;
    row.balance = Shown(raw);
  }
}

std::optional<double> AccountRegister::Balance() const {
  if (!m_problem.empty()) return std::nullopt;
  // No rows gives a balance of 0, which is not the same as none: none means that the register has
  // a problem.
  return Shown(m_raw.empty() ? 0.0 : m_raw.back());
}

std::optional<double> AccountRegister::ClearedBalance() const {
  if (!m_problem.empty()) return std::nullopt;
  double raw = 0.0;
  // Summed afresh, since m_raw runs over all counted rows whatever their state.
  for (const RegisterRow& row : m_rows)
    if (row.counted && row.state != EntryState::None) raw += row.credit - row.charge;
  return Shown(raw);
}

std::optional<std::size_t> AccountRegister::IndexOf(std::int64_t id) const {
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].id == id) return i;
  return std::nullopt;
}

std::size_t AccountRegister::PlaceOf(const std::string& date, std::int64_t id) const {
  // The 0 is only a filler for the value upper_bound wants; the lambda compares the captured date
  // and ID. Among rows with IDs 3 and 7 on the same date, ID 5 gets index 1.
  const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), 0,
                                      [&](int, const RegisterRow& row) { return Before(date, id, row); });
  return static_cast<std::size_t>(place - m_rows.begin());
}

std::size_t AccountRegister::Apply(const std::optional<JournalEntry>& before, const std::optional<JournalEntry>& after,
                                   std::optional<double> received) {
  // Stays at the end when nothing is removed or inserted. The old row is looked up by ID alone, so
  // the other fields of `before` play no part.
  std::size_t first = m_rows.size();
  std::optional<RegisterRow> old;
  const std::int64_t id = before ? before->id : after ? after->id : 0;
  if (const std::optional<std::size_t> index = IndexOf(id)) {
    old = std::move(m_rows[*index]);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*index));
    m_raw.erase(m_raw.begin() + static_cast<std::ptrdiff_t>(*index));
    first = *index;
  }
  if (after) {
    if (std::optional<RegisterRow> row = RowOf(*after, received)) {
      // A state belongs to one account's side of the transaction, so it is dropped when the row
      // now stands for another member.
      if (old && old->member == row->member) row->state = old->state;
      const std::size_t place = PlaceOf(row->date, row->id);
      m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(place), std::move(*row));
      // Only holds the place; Recount writes the real sum.
      m_raw.insert(m_raw.begin() + static_cast<std::ptrdiff_t>(place), 0.0);
      // A row moved from index 5 to 2 needs a recount from 2, and so does one moved from 2 to 5,
      // because the rows between them shift.
      first = std::min(first, place);
    }
  }
  Recount(first);
  return first;
}

std::size_t AccountRegister::Reread(CppSQLite3DB& db, std::int64_t id) {
  // Both reads come before Apply touches the rows, so an exception from them changes nothing. When
  // no entry is found, Apply only removes the row.
  std::optional<JournalEntry> now = LoadJournalEntry(db, id);
  const std::optional<double> received = now ? ReadReceivedAmount(db, id) : std::nullopt;
  JournalEntry before;
  before.id = id;
  return Apply(before, now, received);
}

bool AccountRegister::SetState(std::int64_t id, EntryState state) {
  const std::optional<std::size_t> index = IndexOf(id);
  if (!index) return false;
  // Running balances do not depend on the state, so no recount is needed; ClearedBalance sees the
  // change at its next call.
  m_rows[*index].state = state;
  return true;
}
