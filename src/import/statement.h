// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One movement of a bank statement, as every reader gives it.
struct StatementRow {
  int line = 0;             // line of the file where the movement starts, from 1
  std::string date;         // stored form, YYYY-MM-DD
  std::int64_t cents = 0;   // signed, in hundredths: negative leaves the bank account
  std::string description;  // UTF-8
};

// Why a file cannot be read. Nothing of such a file is imported.
struct StatementError {
  int line = 0;         // 0 when the fault is not on one line (size, kind of file)
  std::string message;  // Spanish; starts with "Línea N: " when `line` is set
};

// Builds an error on a line: "Línea 12: " followed by `what`.
StatementError LineError(int line, const std::string& what);

// What a reader gives: the rows, or the first fault that stops the whole file.
struct StatementRead {
  std::vector<StatementRow> rows;
  std::optional<StatementError> error;

  bool ok() const { return !error.has_value(); }
};
