#include "data/cppsqlite3_transaction.h"

#include "data/cppsqlite3_db.h"

CppSQLite3Transaction::CppSQLite3Transaction(CppSQLite3DB& db) : m_db(db) {
  // IMMEDIATE takes the write lock now, so a busy file fails before any change.
  m_db.execDML("BEGIN IMMEDIATE");
}

CppSQLite3Transaction::~CppSQLite3Transaction() {
  if (m_done) return;
  try {
    if (m_db.inTransaction()) m_db.execDML("ROLLBACK");
  } catch (...) {
    // Nothing more can be done in a destructor; SQLite rolls back on close.
  }
}

void CppSQLite3Transaction::commit() {
  m_db.execDML("COMMIT");
  m_done = true;
}
