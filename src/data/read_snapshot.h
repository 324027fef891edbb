// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/cppsqlite3_db.h"

// Makes the reads of one count see one state of the file while it lives, even
// while another program writes (an account added between two reads would
// otherwise leave its first transactions out). Inside a transaction already
// open it adds nothing. Nothing is written, so it always rolls back.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(CppSQLite3DB& db) : m_db(db), m_began(!db.inTransaction()) {
    if (m_began) m_db.execDML("BEGIN");
  }
  ~ReadSnapshot() {
    if (!m_began) return;
    try {
      m_db.execDML("ROLLBACK");
    } catch (...) {
      // A rollback of reads that fails leaves nothing to undo.
    }
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  CppSQLite3DB& m_db;
  bool m_began;
};
