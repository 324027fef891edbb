// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class JournalStore;

// The latest transaction that used a remark: what choosing the remark again
// proposes for the other fields.
struct RemarkUse {
  std::string remark;
  std::string date;  // as stored, YYYY-MM-DD
  std::int64_t id = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;
  double amount = 0.0;
};

// The remarks of the journal for completion as the user types: each remark
// once, with its latest use (by date, then ID). Found by what was typed,
// SearchFolded (case and accents aside), at the start of the remark; most
// recent first. Built once from the rows, then asked per keystroke: a prefix
// is found by halving over the sorted remarks.
class RemarkIndex {
 public:
  // Adds one transaction; empty remarks are left out.
  void Add(std::string_view remark, std::string_view date, std::int64_t id, std::int64_t from, std::int64_t to,
           double amount);
  // Sorts what was added; Suggest and Latest need it.
  void Finish();
  // Add for an index already finished, kept sorted: a transaction just saved
  // is offered at once, without building the index again.
  void Put(std::string_view remark, std::string_view date, std::int64_t id, std::int64_t from, std::int64_t to,
           double amount);

  // Up to `limit` remarks beginning with `typed`, the most recently used first.
  std::vector<const RemarkUse*> Suggest(std::string_view typed, std::size_t limit) const;
  // The latest use of exactly `remark`; none when it was never used.
  const RemarkUse* Latest(std::string_view remark) const;

  std::size_t size() const { return m_uses.size(); }

 private:
  std::vector<RemarkUse> m_uses;
  std::unordered_map<std::string, std::uint32_t> m_byRemark;  // into m_uses
  // Per use, its folded remark; m_order sorts the uses by it.
  std::vector<std::string> m_folded;
  std::vector<std::uint32_t> m_order;
};

// The index of every row of a journal list.
RemarkIndex IndexRemarks(const JournalStore& store);
