// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <string_view>

// A database error: SQLite's result code (or 1000 for errors found by our own
// layer) and a message "NAME[code]: detail", where NAME is the code's name.
class CppSQLite3Exception : public std::exception {
 public:
  static constexpr int kWrapperError = 1000;

  CppSQLite3Exception(int code, std::string_view detail);

  int errorCode() const noexcept { return m_code; }
  const std::string& errorMessage() const noexcept { return m_message; }
  // The detail text alone, without the name and code in front.
  const std::string& detail() const noexcept { return m_detail; }
  const char* what() const noexcept override { return m_message.c_str(); }
  // True when the statement that failed only read and the connection had no
  // write under way: the action was a read, so nothing was to be saved.
  bool duringRead() const noexcept { return m_duringRead; }
  void setDuringRead(bool duringRead) noexcept { m_duringRead = duringRead; }

  // Returns the name used in messages for a result code ("SQLITE_BUSY",
  // "CPPSQLITE_ERROR", "UNKNOWN_ERROR" for codes without a name).
  static const char* errorCodeAsString(int code) noexcept;

 private:
  int m_code;
  std::string m_detail;
  std::string m_message;
  bool m_duringRead = false;
};
