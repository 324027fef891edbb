// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/cppsqlite3_exception.h"

#include <array>

namespace {

// Turns a result code into the exception's text: code 5 with detail "database is locked" becomes
// "SQLITE_BUSY[5]: database is locked". The table is indexed by the code itself, so an entry moved
// or left out would misname those after it; codes outside 0 to 25 go through the switch.
constexpr std::array<const char*, 26> kResultNames = {
    "SQLITE_OK",       "SQLITE_ERROR",     "SQLITE_INTERNAL", "SQLITE_PERM",
    "SQLITE_ABORT",    "SQLITE_BUSY",      "SQLITE_LOCKED",   "SQLITE_NOMEM",
    "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",    "SQLITE_CORRUPT",
    "SQLITE_NOTFOUND", "SQLITE_FULL",      "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",
    "SQLITE_EMPTY",    "SQLITE_SCHEMA",    "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS",    "SQLITE_AUTH",
    "SQLITE_FORMAT",   "SQLITE_RANGE"};

}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int code, std::string_view detail) : m_code(code), m_detail(detail) {
  const std::string codeText = std::to_string(code);
  // 32 covers the longest prefix: "UNKNOWN_ERROR" with an 11-character code and its punctuation
  // takes 28.
  m_message.reserve(32 + detail.size());
  m_message.append(errorCodeAsString(code)).append("[").append(codeText).append("]: ").append(detail);
}

const char* CppSQLite3Exception::errorCodeAsString(int code) noexcept {
  // The lower bound matters too: a negative code would index before the table, and instead ends as
  // UNKNOWN_ERROR.
  if (code >= 0 && code < static_cast<int>(kResultNames.size())) return kResultNames[code];
  switch (code) {
    case 100: return "SQLITE_ROW";
    case 101: return "SQLITE_DONE";
    case kWrapperError: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
  }
}
