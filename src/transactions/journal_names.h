// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The account names a journal list shows, each kept once: a row holds the
// number of its source and destination entry, not the text. An entry is an
// account ID with the name shown for it, so an account renamed between two
// writes has two entries and every row keeps the name it was put with.
class JournalNames {
 public:
  // Returns the number of the entry (id, name), adding it when it is new.
  std::uint32_t Intern(std::int64_t id, std::string_view name);

  std::int64_t Id(std::uint32_t entry) const { return m_entries[entry].id; }
  const std::string& Name(std::uint32_t entry) const { return m_entries[entry].name; }
  const std::string& UpperName(std::uint32_t entry) const { return m_entries[entry].upper; }
  std::size_t size() const { return m_entries.size(); }
  // Bytes held, roughly (the map's nodes estimated).
  std::size_t Bytes() const;

  // Per entry, 1 when its SearchFolded name contains `upperNeedle` (folded too).
  std::vector<std::uint8_t> Containing(std::string_view upperNeedle) const;
  // Per entry, its place when the names are ordered by their bytes; equal
  // names share a place.
  std::vector<std::uint32_t> Ranks() const;

 private:
  struct Entry {
    std::int64_t id = 0;
    std::string name;
    std::string upper;
  };
  std::vector<Entry> m_entries;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> m_byId;
};
