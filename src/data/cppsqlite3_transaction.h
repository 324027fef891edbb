// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class CppSQLite3DB;

// A database transaction for changes that belong together: begun on
// construction, rolled back on destruction unless commit() was called, so an
// exception between the two leaves the file as it was. A scope opened while
// another is active becomes a savepoint inside it, so a step that guards itself
// can still run as part of a larger change.
//
//   CppSQLite3Transaction transaction(db);
//   db.execDML(...); db.execDML(...);
//   transaction.commit();
class CppSQLite3Transaction {
 public:
  // Throws when the transaction cannot begin (closed connection, locked file).
  explicit CppSQLite3Transaction(CppSQLite3DB& db);
  ~CppSQLite3Transaction();
  CppSQLite3Transaction(const CppSQLite3Transaction&) = delete;
  CppSQLite3Transaction& operator=(const CppSQLite3Transaction&) = delete;

  // Makes the changes permanent (or part of the enclosing scope). Throws when
  // the commit fails; the changes are then rolled back before it returns.
  void commit();

 private:
  void rollback() noexcept;

  CppSQLite3DB& m_db;
  std::string m_savepoint;  // empty for the outermost scope
  bool m_done = false;
};
