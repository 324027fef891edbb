#pragma once

class CppSQLite3DB;

// A database transaction for changes that belong together: begun on
// construction, rolled back on destruction unless commit() was called, so an
// exception between the two leaves the file as it was.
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

  // Throws when the commit fails; the transaction is then rolled back.
  void commit();

 private:
  CppSQLite3DB& m_db;
  bool m_done = false;
};
