// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/cppsqlite3_db.h"

#include <sqlite3.h>

#include <utility>

#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"
#include "data/schema_code.h"

namespace {

// Runs SQL on one SQLite connection: a text is prepared, its parameters are bound in the file's
// encoding, the statement is stepped, and a change count or a cursor comes back. Calls with
// parameters and queries go through prepareBound, while other writes use execUnbound, which can
// run several statements in a row. A StatementGuard holds each statement until it is finished or
// handed to a cursor. A WaitScope encloses the stepping, so a lock wait ends with the call. The
// hook of setBeforeFirstWrite runs between preparing and the first step, and only in execDML.
constexpr const char* kNotOpen = "Database not open";
constexpr const char* kWaiting = "another statement is waiting for the file";
constexpr const char* kUnstorable =
    "El texto contiene caracteres que este archivo de datos no puede guardar. Quítelos y vuelva a intentarlo.";

// Owns a statement until it is handed on, so an exception on the way releases it.
class StatementGuard {
 public:
  explicit StatementGuard(sqlite3_stmt* statement) : m_statement(statement) {}
  ~StatementGuard() {
    if (m_statement != nullptr) sqlite3_finalize(m_statement);
  }
  StatementGuard(const StatementGuard&) = delete;
  StatementGuard& operator=(const StatementGuard&) = delete;
  sqlite3_stmt* get() const { return m_statement; }
  // Leaves null behind, so the destructor finalises nothing and the receiver has to.
  sqlite3_stmt* release() { return std::exchange(m_statement, nullptr); }

 private:
  sqlite3_stmt* m_statement;
};

}  // namespace

CppSQLite3DB::~CppSQLite3DB() {
  // Plain sqlite3_close would refuse with SQLITE_BUSY while a cursor still holds a statement; the
  // v2 form lets the cursor finish first.
  if (m_db != nullptr) sqlite3_close_v2(m_db);
}

void CppSQLite3DB::open(const std::string& path) {
  openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // A commit must survive a power cut right after it; the journal and the file
  // format stay as they are, so other programs still read the file.
  try {
    execDML("PRAGMA synchronous = EXTRA");
  } catch (...) {
    close();
    throw;
  }
}

void CppSQLite3DB::openReadOnly(const std::string& path) { openWithFlags(path, SQLITE_OPEN_READONLY); }

std::string CppSQLite3DB::fileName() const {
  if (m_db == nullptr) return {};
  const char* name = sqlite3_db_filename(m_db, "main");
  return name != nullptr ? std::string(name) : std::string();
}

void CppSQLite3DB::openWithFlags(const std::string& path, int flags) {
  // Closing first means that a failed open leaves no connection, rather than the previous file
  // still in use.
  close();
  sqlite3* db = nullptr;
  // A connection is only ever used by one thread at a time (a thread that reads
  // beside the user interface opens its own); SQLite's lock around every call
  // would cost a good part of reading a million rows.
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, and it carries the message; it is
    // null only when memory ran out. The text is copied before the close frees it, and closing
    // null does nothing.
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw CppSQLite3Exception(rc, detail);
  }
  if (!TurnOffSchemaCode(db)) {
    const std::string detail = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    throw CppSQLite3Exception(SQLITE_ERROR, detail);
  }
  m_db = db;
  m_hub.ForgetVersion();
  // With extended codes off, a step reports only the low byte: 517 (SQLITE_BUSY_SNAPSHOT) arrives
  // as 5, SQLITE_BUSY, which errorCodeAsString can name.
  sqlite3_extended_result_codes(m_db, 0);
  // A new handle has no wait handling yet, so the stored limit is installed again; this is also
  // where a timeout set while closed takes effect.
  setBusyTimeout(m_busyTimeoutMs);
}

void CppSQLite3DB::close() {
  // Every open starts with a close, so a reason has to be set after opening or it is lost.
  m_readOnlyReason.clear();
  if (m_db == nullptr) return;
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void CppSQLite3DB::setBusyTimeout(int milliseconds) {
  m_busyTimeoutMs = milliseconds;
  m_lockWait.SetLimit(std::chrono::milliseconds(milliseconds));
  if (m_db != nullptr) m_lockWait.Install(m_db);
}

void CppSQLite3DB::checkOpen() const {
  if (m_db == nullptr) throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, kNotOpen);
  // A statement started while another one waits for the file (from a window
  // repainted meanwhile) would re-enter SQLite's busy handler.
  if (inCallback()) throw CppSQLite3Exception(SQLITE_BUSY, kWaiting);
}

// sqlite3_errmsg describes the latest call on the connection, so this must come before any other
// SQLite call.
void CppSQLite3DB::throwError(int code) const { throw CppSQLite3Exception(code, sqlite3_errmsg(m_db)); }

// The message is taken before the statement is asked anything. The caller's guard still owns the
// statement, which is finalised only as the exception leaves the caller.
void CppSQLite3DB::throwStepError(sqlite3_stmt* statement, int code) const {
  CppSQLite3Exception error(code, sqlite3_errmsg(m_db));
  error.setDuringRead(StatementOnlyReads(statement));
  throw error;
}

void CppSQLite3DB::bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  int rc = SQLITE_OK;
  // The encoding comes last because Get() may have to wait for a verdict. ASCII has the same bytes
  // in both sets and goes in as it is, while "ñ" is C3 B1 in UTF-8 and must become the single byte
  // F1.
  if (!m_encoding.SurelyUtf8() && !IsAscii(text) && m_encoding.Get() == TextEncoding::Windows1252) {
    const auto converted = Utf8ToWindows1252(text);
    // A character without a Windows-1252 form stops the whole statement, so no substitute is ever
    // written.
    if (!converted) throw DataRefusal(kUnstorable);
    // SQLITE_TRANSIENT makes SQLite copy the bytes: the converted text dies with this block, and a
    // cursor may outlive the caller's parameters.
    rc = sqlite3_bind_text(statement, index, converted->data(), static_cast<int>(converted->size()),
                           SQLITE_TRANSIENT);
  } else {
    rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) throwError(rc);
}

template <typename Params>
sqlite3_stmt* CppSQLite3DB::prepareBound(std::string_view sql, const Params& params) {
  checkOpen();
  sqlite3_stmt* raw = nullptr;
  // No tail is asked for, so only the first statement of the text is prepared; anything after its
  // ";" is ignored.
  const int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  if (rc != SQLITE_OK) throwError(rc);
  // SQLITE_OK with no statement means the text held only blanks or comments.
  if (raw == nullptr) throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
  StatementGuard guard(raw);
  // SQLite numbers parameters from 1. One text too many fails with SQLITE_RANGE; a "?" left
  // without a text reads as NULL.
  int index = 1;
  for (const auto& text : params) bindText(raw, index++, std::string_view(text));
  return guard.release();
}

void CppSQLite3DB::runBeforeFirstWrite(sqlite3_stmt* statement) {
  // A plain BEGIN, a ROLLBACK or a read changes nothing: the balances' read
  // snapshot must not wait for the start-up copy as a write does.
  if (!m_beforeFirstWrite || sqlite3_stmt_readonly(statement) != 0) return;
  // The hook is cleared before it is called, so a write it makes on this connection does not start
  // it again. If it throws, the pending statement is not run and the hook is gone.
  std::exchange(m_beforeFirstWrite, {})();
}

int CppSQLite3DB::execUnbound(std::string_view sql) {
  checkOpen();
  const WaitScope wait(*this);
  const char* tail = sql.data();
  const char* end = sql.data() + sql.size();
  while (tail < end) {
    sqlite3_stmt* raw = nullptr;
    // Each pass moves tail past the statement just prepared. A failure stops the loop, but
    // statements already run keep their effect unless a transaction encloses them.
    const int rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &raw, &tail);
    if (rc != SQLITE_OK) throwError(rc);
    if (raw == nullptr) break;  // only blanks or comments were left
    StatementGuard guard(raw);
    runBeforeFirstWrite(raw);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) throwStepError(raw, step);
  }
  // SQLite keeps the count of the latest completed INSERT, UPDATE or DELETE, so several statements
  // give that one's count, not a sum.
  return sqlite3_changes(m_db);
}

int CppSQLite3DB::execDML(std::string_view sql, std::initializer_list<std::string_view> params) {
  if (params.size() == 0) return execUnbound(sql);
  // Declared before the guard and so destroyed after it: the statement is released first, then the
  // wait ends.
  const WaitScope wait(*this);
  StatementGuard guard(prepareBound(sql, params));
  runBeforeFirstWrite(guard.get());
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(guard.get())) == SQLITE_ROW) {
  }
  if (step != SQLITE_DONE) throwStepError(guard.get(), step);
  return sqlite3_changes(m_db);
}

int CppSQLite3DB::execDML(std::string_view sql, std::span<const std::string> params) {
  if (params.empty()) return execUnbound(sql);
  const WaitScope wait(*this);
  StatementGuard guard(prepareBound(sql, params));
  runBeforeFirstWrite(guard.get());
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(guard.get())) == SQLITE_ROW) {
  }
  if (step != SQLITE_DONE) throwStepError(guard.get(), step);
  return sqlite3_changes(m_db);
}

CppSQLite3Query CppSQLite3DB::execQuery(std::string_view sql, std::initializer_list<std::string_view> params) {
  const WaitScope wait(*this);
  StatementGuard guard(prepareBound(sql, params));
  // The first step is taken here, so a locked file or a failing query throws from this call and
  // not from the cursor, and the wait falls inside the scope.
  const int step = sqlite3_step(guard.get());
  if (step != SQLITE_ROW && step != SQLITE_DONE) throwStepError(guard.get(), step);
  return CppSQLite3Query(guard.release(), step == SQLITE_DONE, m_encoding);
}

CppSQLite3Query CppSQLite3DB::execQuery(std::string_view sql, std::span<const std::string> params) {
  const WaitScope wait(*this);
  StatementGuard guard(prepareBound(sql, params));
  const int step = sqlite3_step(guard.get());
  if (step != SQLITE_ROW && step != SQLITE_DONE) throwStepError(guard.get(), step);
  return CppSQLite3Query(guard.release(), step == SQLITE_DONE, m_encoding);
}

std::int64_t CppSQLite3DB::execScalar(std::string_view sql, std::initializer_list<std::string_view> params) {
  const CppSQLite3Query query = execQuery(sql, params);
  return query.getInt64Field(0);
}

std::int64_t CppSQLite3DB::lastInsertRowid() const {
  checkOpen();
  return sqlite3_last_insert_rowid(m_db);
}

// Autocommit is off exactly while a transaction or an outer savepoint is open; a closed connection
// counts as none.
bool CppSQLite3DB::inTransaction() const { return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0; }
