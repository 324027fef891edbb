// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "accounts/citemkey.h"
#include "widgets/virtual_keys.h"

class CppSQLite3DB;

// The transaction editor's shortcut table: every account with its shortcut,
// ordered by modifier flags then key, searched by binary search.
//
// Stored modifier flags are compared without the extended-key flag 8: the key
// mapping never produces it, so an account saved with it would otherwise have a
// shortcut that can never act.
class CShortcutTable {
 public:
  // Rebuilds the table from "SELECT * FROM ACCOUNTS ORDER BY SHORTCUT1,
  // SHORTCUT2"; accounts without a shortcut are included. Only ID, SHORTCUT1,
  // SHORTCUT2 and NAME are filled. Throws CppSQLite3Exception; the table is
  // left empty then.
  void Load(CppSQLite3DB& db);
  // Replaces the entries (any order); for tests and tools.
  void Assign(std::vector<Citemkey> entries);

  // The entry whose shortcut is `combo` (the one the search meets when several
  // are), or nullptr. A combination without a key (0) names no account: that is
  // what accounts without a shortcut store.
  const Citemkey* Find(KeyCombo combo) const;

  bool empty() const { return m_entries.empty(); }
  size_t size() const { return m_entries.size(); }
  const std::vector<Citemkey>& Entries() const { return m_entries; }

 private:
  void Sort();

  std::vector<Citemkey> m_entries;
};
