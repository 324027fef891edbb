// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/change_hub.h"
#include "data/cppsqlite3_query.h"
#include "data/file_encoding.h"
#include "data/lock_wait.h"
#include "data/text_encoding.h"

class RecordedWrite;
struct sqlite3;
struct sqlite3_stmt;

// A connection to the database file, used by one thread at a time (a thread of
// its own opens its own). Constructed closed; every operation on a closed
// connection throws code 1000 "Database not open". Statement texts are
// fixed SQL with integers and "%8.2f"/"%8.4f" literals printed by the caller;
// user text only ever arrives as bound parameters ("?"), converted here from
// UTF-8 to the file's encoding. Every failure throws CppSQLite3Exception.
class CppSQLite3DB {
 public:
  static constexpr int kDefaultBusyTimeoutMs = 60000;

  CppSQLite3DB() = default;
  ~CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

  // Opens (or creates) the file at a UTF-8 path, sets the busy timeout and makes
  // every commit durable (synchronous EXTRA). Throws when SQLite cannot open it;
  // the connection then stays closed.
  void open(const std::string& path);
  // Opens an existing file for reading only; never creates or writes it.
  void openReadOnly(const std::string& path);
  // Closes the connection; statements still open keep it alive until released.
  void close();
  bool isOpen() const noexcept { return m_db != nullptr; }
  // The full path of the open file; empty for an in-memory or temporary database
  // (or a closed connection), which no second connection can open.
  std::string fileName() const;

  // How long a statement waits for another connection's lock before it fails
  // with SQLITE_BUSY.
  void setBusyTimeout(int milliseconds);
  int busyTimeout() const noexcept { return m_busyTimeoutMs; }
  // Told while a statement waits for such a lock, and may stop the wait; none
  // by default. Not owned.
  void setLockWaitListener(LockWaitListener* listener) { m_lockWait.SetListener(listener); }
  // Told instead while a statement on another thread (one the connection is
  // lent to) waits; see LockWait.
  void setLentLockWaitListener(LockWaitListener* listener) { m_lockWait.SetLentListener(listener); }
  // On the listener's thread, waiting for a reading thread whose statement
  // waits: tells the listener as for a statement of this connection; false
  // once it stops the wait. See LockWait::TellForReader.
  bool tellLockWaitForReader(std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
    return m_lockWait.TellForReader(waited, limit);
  }
  void endLockWaitForReader() noexcept { m_lockWait.EndForReader(); }

  // Runs one complete statement to its end (several ";"-separated ones when no
  // parameter is given) and returns the number of rows it changed.
  int execDML(std::string_view sql, std::initializer_list<std::string_view> params = {});
  int execDML(std::string_view sql, std::span<const std::string> params);

  // Runs a query and returns a cursor on its first row (at the end when none).
  CppSQLite3Query execQuery(std::string_view sql, std::initializer_list<std::string_view> params = {});
  CppSQLite3Query execQuery(std::string_view sql, std::span<const std::string> params);

  // Runs a query and returns column 0 of its first row as a 64-bit integer; no
  // row and NULL both give 0. The new-ID rule and every name check rest on this.
  std::int64_t execScalar(std::string_view sql, std::initializer_list<std::string_view> params = {});

  // The character set in which this file holds text; decided when it is
  // opened, or, for a file whose remarks decide it, waited for (EncodingVerdict).
  TextEncoding encoding() const { return m_encoding.Get(); }
  // The same, known or being judged, for a connection of another thread to the same file.
  const FileEncoding& fileEncoding() const noexcept { return m_encoding; }
  void setEncoding(FileEncoding encoding) noexcept { m_encoding = std::move(encoding); }

  // Why the file cannot be written through this connection, as a sentence for
  // the user; empty when it can. Decided when the program opens its file.
  const std::string& readOnlyReason() const noexcept { return m_readOnlyReason; }
  void setReadOnlyReason(std::string reason) { m_readOnlyReason = std::move(reason); }

  // The rowid of the row the last INSERT on this connection added; what a
  // write into a table keyed by rowid records (RecordedWrite::TouchAdded).
  std::int64_t lastInsertRowid() const;

  // True while an explicit transaction is open on the connection.
  bool inTransaction() const;

  sqlite3* handle() const noexcept { return m_db; }

  // Held while SQLite calls back into the program in the middle of one of this
  // connection's statements (a progress handler that lets the window repaint).
  // A statement begun then would re-enter SQLite, which is forbidden: it fails
  // as busy, and work that can wait (a timer's check, a queued refresh) asks
  // inCallback() first and comes back later.
  class CallbackScope {
   public:
    explicit CallbackScope(CppSQLite3DB& db) : m_db(db) { ++m_db.m_callbackDepth; }
    ~CallbackScope() { --m_db.m_callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    CppSQLite3DB& m_db;
  };
  // True inside such a callback, or while a statement waits for another
  // program's lock with the window repainting: no statement can run now.
  bool inCallback() const noexcept { return m_callbackDepth > 0 || m_lockWait.InListener(); }

  // Held around statements stepped on handle() directly: a lock wait one of
  // them went through ends with the scope, however it ends, so its window
  // never outlives it.
  class WaitScope {
   public:
    explicit WaitScope(CppSQLite3DB& db) : m_db(db) {}
    ~WaitScope() { m_db.m_lockWait.Finish(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

   private:
    CppSQLite3DB& m_db;
  };

  // Where every committed change of this connection's file is told.
  ChangeHub& hub() noexcept { return m_hub; }

  // The outermost RecordedWrite open on the connection, or none; a write begun
  // inside it adds its rows to it. Kept by RecordedWrite.
  RecordedWrite* openWrite() const noexcept { return m_openWrite; }
  void setOpenWrite(RecordedWrite* write) noexcept { m_openWrite = write; }

  // Runs `hook` once, right before the first statement of execDML that may
  // change the file (as SQLite judges it: a plain BEGIN, a ROLLBACK or a read
  // does not; BEGIN IMMEDIATE does), then forgets it: the start-up copy makes
  // the first write of a run wait until it holds the file as it was.
  void setBeforeFirstWrite(std::function<void()> hook) { m_beforeFirstWrite = std::move(hook); }

 private:
  void runBeforeFirstWrite(sqlite3_stmt* statement);
  void openWithFlags(const std::string& path, int flags);
  void checkOpen() const;
  [[noreturn]] void throwError(int code) const;
  // The same for a failed step of `statement`, saying whether it was a read.
  [[noreturn]] void throwStepError(sqlite3_stmt* statement, int code) const;
  template <typename Params>
  sqlite3_stmt* prepareBound(std::string_view sql, const Params& params);
  void bindText(sqlite3_stmt* statement, int index, std::string_view text);
  int execUnbound(std::string_view sql);

  sqlite3* m_db = nullptr;
  int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
  LockWait m_lockWait;
  FileEncoding m_encoding;
  ChangeHub m_hub{*this};
  RecordedWrite* m_openWrite = nullptr;
  int m_callbackDepth = 0;
  std::string m_readOnlyReason;
  std::function<void()> m_beforeFirstWrite;
};
