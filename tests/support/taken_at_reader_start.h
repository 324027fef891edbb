// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "data/cppsqlite3_db.h"

// Another program that takes the file (BEGIN EXCLUSIVE on `other`) the moment
// a thread other than the one that made this object starts a statement on
// `db`: the list's reading threads then meet the lock in the middle of a load.
// Release() (or the end of the object) stops watching and lets the file go.
class TakenAtReaderStart {
 public:
  TakenAtReaderStart(CppSQLite3DB& db, CppSQLite3DB& other) : m_db(db), m_other(other) {
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &OnStatement, this);
  }
  ~TakenAtReaderStart() { Release(); }
  TakenAtReaderStart(const TakenAtReaderStart&) = delete;
  TakenAtReaderStart& operator=(const TakenAtReaderStart&) = delete;

  // Whether the other program took the file.
  bool Taken() const { return m_taken; }

  void Release() {
    sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    if (m_other.inTransaction()) m_other.execDML("ROLLBACK");
  }

 private:
  static int OnStatement(unsigned, void* context, void*, void*) {
    auto& self = *static_cast<TakenAtReaderStart*>(context);
    if (std::this_thread::get_id() != self.m_owner && !self.m_taken.exchange(true))
      self.m_other.execDML("BEGIN EXCLUSIVE");
    return 0;
  }

  CppSQLite3DB& m_db;
  CppSQLite3DB& m_other;
  const std::thread::id m_owner = std::this_thread::get_id();
  std::atomic<bool> m_taken{false};
};
