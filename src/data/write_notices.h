// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

class CppSQLite3DB;

// Figures kept from the file between reads (the account balances) learn of the
// program's own writes through these notices instead of reading the whole
// journal again. Every writer of DUNRO, ACCOUNTS or CURRENCIES tells them, on
// the connection it wrote through, once its write is committed (a write that
// rolled back is never told):
//
//   - one transaction added, changed or deleted:
//       const auto before = ReadTransactionMove(db, id);   // before the write; none for a new row
//       ... the INSERT, UPDATE or DELETE, committed ...
//       NoteTransactionWritten(db, before, ReadTransactionMove(db, id));
//     (a writer that holds both rows anyway, as an undo does, passes them as they are);
//   - accounts or currencies added, changed or deleted, or more transactions
//     than are worth telling one by one (an import of a whole statement):
//       NoteFileChanged(db);   // the listeners read everything again
//
// Writes by other programs are not told; listeners check the file's data
// version for those. Everything runs on the user-interface thread.

// A journal row as the balances count it: the money moved from one account to
// another, in the source account's currency, and what reached the destination
// in its own currency when that was kept (data/received_amounts.h).
struct TransactionMove {
  std::int64_t from = 0;
  std::int64_t to = 0;
  double amount = 0.0;  // a NULL AMOUNT reads as 0
  std::optional<double> received;

  bool operator==(const TransactionMove&) const = default;
};

// The row of transaction `id` as the file holds it now, with its received
// amount, or none when there is no such row. Throws CppSQLite3Exception.
std::optional<TransactionMove> ReadTransactionMove(CppSQLite3DB& db, std::int64_t id);

// Receives the notices of one connection. Its functions must not throw: the
// write they follow has already happened.
class WriteListener {
 public:
  virtual ~WriteListener() = default;
  // `before` none: a row was added; `after` none: a row was deleted.
  virtual void TransactionWritten(const std::optional<TransactionMove>& before,
                                  const std::optional<TransactionMove>& after) = 0;
  virtual void FileChanged() = 0;
};

// Tells every listener of `db`, in the order they began listening.
void NoteTransactionWritten(CppSQLite3DB& db, const std::optional<TransactionMove>& before,
                            const std::optional<TransactionMove>& after);
void NoteFileChanged(CppSQLite3DB& db);

// Listens to the writes on `db` for as long as it lives.
class ScopedWriteListener {
 public:
  ScopedWriteListener(CppSQLite3DB& db, WriteListener& listener);
  ~ScopedWriteListener();
  ScopedWriteListener(const ScopedWriteListener&) = delete;
  ScopedWriteListener& operator=(const ScopedWriteListener&) = delete;

 private:
  CppSQLite3DB& m_db;
  WriteListener& m_listener;
};
