// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_tally.h"

#include <algorithm>
#include <optional>

#include "currencies/conversion_rules.h"

namespace {

constexpr size_t kDateLength = 10;

// The group key of a stored date for the groupings whose key is a prefix of it.
std::string_view PrefixKey(std::string_view date, StatsGrouping grouping) {
  switch (grouping) {
    case StatsGrouping::Total: return {};
    case StatsGrouping::Mes: return date.substr(0, std::min<size_t>(7, date.size()));
    case StatsGrouping::Ano: return date.substr(0, std::min<size_t>(4, date.size()));
    default: return date;
  }
}

// The key as a number when it has the stored form's shape (digits, with '-'
// at places 4 and 7): YYYY, YYYYMM or YYYYMMDD. Two keys get one number
// exactly when they are equal, within one grouping.
std::optional<std::uint32_t> KeyNumber(std::string_view key) {
  if (key.size() != 4 && key.size() != 7 && key.size() != kDateLength) return std::nullopt;
  std::uint32_t number = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    if (i == 4 || i == 7) {
      if (key[i] != '-') return std::nullopt;
      continue;
    }
    if (key[i] < '0' || key[i] > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(key[i] - '0');
  }
  return number;
}

// The label of a per-transaction group: its key is the date, "___" and a counter
// that runs over every key formed in the run, cut to 10 characters.
std::string TransactionLabel(std::string_view date, long counter) {
  if (date.size() >= kDateLength) return std::string(date.substr(0, kDateLength));
  std::string key(date);
  key += "___";
  key += std::to_string(counter);
  return GroupLabel(key);
}

}  // namespace

StatsTally::StatsTally(const CAccountCache& cache, const std::vector<std::int64_t>& branch, StatsGrouping grouping,
                       double factor)
    : m_accounts(cache, branch), m_filtered(!branch.empty()), m_grouping(grouping), m_factor(factor) {}

StatsTally::Group& StatsTally::GroupOf(std::string_view date) {
  const std::string_view key = PrefixKey(date, m_grouping);
  if (const std::optional<std::uint32_t> number = KeyNumber(key)) {
    if (m_last != nullptr && m_lastNumber == *number) return *m_last;
    Group*& group = m_byNumber[*number];
    if (group == nullptr) {
      m_groups.push_back(std::make_unique<Group>());
      group = m_groups.back().get();
      group->label = GroupLabel(key);
    }
    m_last = group;
    m_lastNumber = *number;
    return *group;
  }
  Group*& group = m_byText[std::string(key)];
  if (group == nullptr) {
    m_groups.push_back(std::make_unique<Group>());
    group = m_groups.back().get();
    group->label = GroupLabel(key);
  }
  return *group;
}

// Which column the value counts in, if any.
void StatsTally::Count(double value, const Citemkey& source, const Citemkey& destination, double& outgoing,
                       double& incoming, bool& counted) {
  counted = false;
  if (m_filtered) {
    switch (ClassifyForBranch(m_accounts.Member(source.ID), m_accounts.Member(destination.ID))) {
      case BranchFlow::Outgoing: outgoing = value; counted = true; break;
      case BranchFlow::Incoming: incoming = value; counted = true; break;
      case BranchFlow::Neither: break;
    }
    return;
  }
  switch (ClassifyIncomeExpense(source, destination)) {
    case IncomeExpense::Income: incoming = value; counted = true; break;
    case IncomeExpense::Expense: outgoing = value; counted = true; break;
    case IncomeExpense::Neither: break;
  }
}

void StatsTally::Add(std::string_view date, std::int64_t from, std::int64_t to, double amount,
                     std::string_view remark) {
  if (m_filtered && !m_accounts.Member(from) && !m_accounts.Member(to)) return;
  const long ownCounter = ++m_counter;
  ++m_counter;  // the look-ahead at the next row formed a key too
  const Citemkey* source = m_accounts.Find(from);
  const Citemkey* destination = m_accounts.Find(to);
  // Counting these as zero would hide money; they are left out and reported.
  switch (WhyLeftOut(source, destination)) {
    case LeftOutReason::MissingAccount: ++m_result.leftOutMissingAccount; return;
    case LeftOutReason::NoCurrency: ++m_result.leftOutNoCurrency; return;
    case LeftOutReason::None: break;
  }
  double outgoing = 0.0;
  double incoming = 0.0;
  bool counted = false;
  Count(BaseValue(amount, *source), *source, *destination, outgoing, incoming, counted);
  if (m_grouping == StatsGrouping::Todos) {
    // One transaction per row: nothing to sum, the value divided once.
    const double out = outgoing / m_factor;
    const double in = incoming / m_factor;
    m_result.rows.push_back({TransactionLabel(date, ownCounter), out, in, in - out, std::string(remark)});
    return;
  }
  Group& group = GroupOf(date);
  if (!counted) return;
  group.outgoing.Add(outgoing);
  group.incoming.Add(incoming);
}

StatsResult StatsTally::Finish() {
  if (m_grouping != StatsGrouping::Todos) {
    std::sort(m_groups.begin(), m_groups.end(),
              [](const std::unique_ptr<Group>& a, const std::unique_ptr<Group>& b) { return a->label < b->label; });
    m_result.rows.reserve(m_groups.size());
    for (const std::unique_ptr<Group>& group : m_groups) {
      // Divided by the factor once, on the finished sum.
      const double outgoing = group->outgoing.Value() / m_factor;
      const double incoming = group->incoming.Value() / m_factor;
      m_result.rows.push_back({group->label, outgoing, incoming, incoming - outgoing, {}});
    }
    m_groups.clear();
  }
  return std::move(m_result);
}
