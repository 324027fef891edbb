// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/shortcut_table.h"

#include <algorithm>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"

namespace {

// Sorting and searching both compare through this, so they agree on the order: stored flags 10
// (Ctrl 2 plus extended 8) count as 2.
KeyCombo ComboOf(const Citemkey& entry) {
  return {static_cast<uint16_t>(entry.SHORTCUT1 & ~hotkey::kExtended), entry.SHORTCUT2};
}

// Modifiers decide first and the key breaks ties, so {2, 65} comes before {4, 10}. Equal
// combinations are not less either way, as the standard sort and search require.
bool Less(KeyCombo a, KeyCombo b) {
  return a.modifiers != b.modifiers ? a.modifiers < b.modifiers : a.key < b.key;
}

}  // namespace

void CShortcutTable::Load(CppSQLite3DB& db) {
  m_entries.clear();
  std::vector<Citemkey> entries;
  CppSQLite3Query query = db.execQuery(accounts_sql::kByShortcut);
  const int id = query.fieldIndex("ID");
  const int shortcut1 = query.fieldIndex("SHORTCUT1");
  const int shortcut2 = query.fieldIndex("SHORTCUT2");
  const int name = query.fieldIndex("NAME");
  while (!query.eof()) {
    Citemkey entry;
    entry.ID = query.getInt64Field(id);
    entry.SHORTCUT1 = static_cast<uint16_t>(query.getIntField(shortcut1));
    entry.SHORTCUT2 = static_cast<uint16_t>(query.getIntField(shortcut2));
    entry.NAME = query.getStringField(name);
    entries.push_back(std::move(entry));
    query.nextRow();
  }
  m_entries = std::move(entries);
  // SQLite orders signed and with flag 8; the search needs the masked unsigned order.
  Sort();
}

void CShortcutTable::Assign(std::vector<Citemkey> entries) {
  m_entries = std::move(entries);
  Sort();
}

void CShortcutTable::Sort() {
  // Stable, so accounts sharing a combination keep their incoming order and Find returns the first
  // of them.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Citemkey& a, const Citemkey& b) { return Less(ComboOf(a), ComboOf(b)); });
}

const Citemkey* CShortcutTable::Find(KeyCombo combo) const {
  if (combo.key == 0) return nullptr;
  // Entries are compared without the flag, so a combination still carrying it would never match.
  combo.modifiers = static_cast<uint16_t>(combo.modifiers & ~hotkey::kExtended);
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), combo,
                                   [](const Citemkey& entry, KeyCombo key) { return Less(ComboOf(entry), key); });
  // The position found may hold a later combination: {2, 66} among {2, 65} and {4, 65} lands on
  // {4, 65}, which yields nullptr.
  return it != m_entries.end() && ComboOf(*it) == combo ? &*it : nullptr;
}
