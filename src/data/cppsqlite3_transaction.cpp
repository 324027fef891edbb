// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/cppsqlite3_transaction.h"

#include "data/cppsqlite3_db.h"

namespace {

// Savepoint names only need to differ between scopes open at the same time.
std::string NextSavepointName() {
  static unsigned counter = 0;
  return "dunro_scope_" + std::to_string(++counter);
}

}  // namespace

CppSQLite3Transaction::CppSQLite3Transaction(CppSQLite3DB& db) : m_db(db) {
  if (m_db.inTransaction()) {
    m_savepoint = NextSavepointName();
    m_db.execDML("SAVEPOINT " + m_savepoint);
    return;
  }
  // A text bound inside may need the file's encoding, judged on connections of
  // their own, which this write's locks could keep out: judged before them.
  m_db.encoding();
  // IMMEDIATE takes the write lock now, so a busy file fails before any change.
  m_db.execDML("BEGIN IMMEDIATE");
}

CppSQLite3Transaction::~CppSQLite3Transaction() {
  if (!m_done) rollback();
}

void CppSQLite3Transaction::commit() {
  try {
    m_db.execDML(m_savepoint.empty() ? std::string("COMMIT") : "RELEASE SAVEPOINT " + m_savepoint);
  } catch (...) {
    rollback();
    throw;
  }
  m_done = true;
}

void CppSQLite3Transaction::rollback() noexcept {
  m_done = true;
  try {
    if (!m_db.inTransaction()) return;  // SQLite already rolled back (or the connection closed)
    if (m_savepoint.empty()) {
      m_db.execDML("ROLLBACK");
    } else {
      m_db.execDML("ROLLBACK TO SAVEPOINT " + m_savepoint);
      m_db.execDML("RELEASE SAVEPOINT " + m_savepoint);
    }
  } catch (...) {
    // Nothing more can be done here; SQLite rolls back an open transaction on close.
  }
}
