// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/account_model.h"

#include <exception>
#include <utility>

#include "data/cppsqlite3_db.h"

AccountModel::AccountModel(CppSQLite3DB& db) : m_db(db), m_listening(db.hub(), *this) {}

void AccountModel::Reload() {
  CAccountCache fresh;
  fresh.Reload(m_db);
  m_cache = std::move(fresh);
  m_behind = false;
}

void AccountModel::FileChanged(const FileChange& change) {
  if (!change.Touches(Table::Accounts) && !change.Touches(Table::Currencies)) return;
  try {
    Reload();
  } catch (const std::exception&) {
    // The change stands; the next change or reload tries again.
    m_behind = true;
  }
}
