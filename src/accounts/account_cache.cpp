// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/account_cache.h"

#include <algorithm>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"

// Keeps the accounts in memory in ID order and answers lookups by binary search. Reload collects
// the rows in a local vector and installs it only after the last one, so a read that throws midway
// leaves no partial list. Nothing here sorts: the searches rely on the query delivering ascending
// IDs. Find points into the list itself, while FindAccount copies the entry out.
void CAccountCache::Reload(CppSQLite3DB& db) {
  m_entries.clear();
  std::vector<Citemkey> entries;
  CppSQLite3Query query = db.execQuery(accounts_sql::kWithFactors);
  const int id = query.fieldIndex("ID");
  const int idParent = query.fieldIndex("ID_PARENT");
  const int shortcut1 = query.fieldIndex("SHORTCUT1");
  const int shortcut2 = query.fieldIndex("SHORTCUT2");
  const int name = query.fieldIndex("NAME");
  const int conv = query.fieldIndex("CONV");
  const int rminus = query.fieldIndex("RMINUS");
  const int rplus = query.fieldIndex("RPLUS");
  const int curRow = query.fieldIndex("CUR_ROW");
  while (!query.eof()) {
    Citemkey entry;
    entry.ID = query.getInt64Field(id);
    entry.SHORTCUT1 = static_cast<uint16_t>(query.getIntField(shortcut1));
    entry.SHORTCUT2 = static_cast<uint16_t>(query.getIntField(shortcut2));
    entry.NAME = query.getStringField(name);
    entry.ID_PARENT = query.getInt64Field(idParent);
    entry.CONV = query.getFloatField(conv);
    entry.RMINUS = query.getIntField(rminus);
    entry.RPLUS = query.getIntField(rplus);
    entry.bHasCurrency = !query.fieldIsNull(curRow);
    entries.push_back(std::move(entry));
    query.nextRow();
  }
  m_entries = std::move(entries);
}

const Citemkey* CAccountCache::Find(std::int64_t id) const {
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                   [](const Citemkey& entry, std::int64_t key) { return entry.ID < key; });
  // The search stops at the first ID not below the wanted one: with IDs 2, 5 and 9, looking for 6
  // lands on 9, so equality must still be checked.
  return it != m_entries.end() && it->ID == id ? &*it : nullptr;
}

std::optional<Citemkey> CAccountCache::FindAccount(std::int64_t id) const {
  const Citemkey* entry = Find(id);
  if (entry == nullptr) return std::nullopt;
  return *entry;
}
