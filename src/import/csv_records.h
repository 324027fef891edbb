// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement.h"

// One record of a CSV text: its fields and the line where it starts.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;

  // True when every field is empty (a blank line, or one of only delimiters).
  bool Blank() const;
  // The field, or the empty text past the end of the record.
  const std::string& Field(int column) const;
};

// A CSV text split into records, or the fault that stops the split.
struct CsvRecords {
  std::vector<CsvRecord> records;
  std::optional<StatementError> error;
};

// Splits UTF-8 text at `delimiter` and line ends (CR LF, LF or CR). A field
// that starts with a quotation mark runs to the next lone one and may hold
// delimiters, line breaks and doubled quotation marks; a quotation mark inside
// an unquoted field is an ordinary character. Errors: a quoted field that is
// never closed, and text after a closing quotation mark, each naming the line.
CsvRecords SplitCsv(std::string_view text, char delimiter);

// The delimiter that gives most of the first lines the same number of fields
// (at least two): ';', tab, ',' or '|'; ';' when none does.
char GuessDelimiter(std::string_view text);
