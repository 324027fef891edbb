// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/number_separators.h"

// Where a list's rows go as text: the clipboard (tab-separated, to paste as
// cells) or a CSV file.
enum class TableTextKind { Clipboard, Csv };

// Turns the rows a list shows into text a spreadsheet reads as cells, one row at
// a time so that a long list need not be held twice. Cells that hold a number
// as the list shows it (" 1.234,50") become a plain number ("1234,50"), so the
// spreadsheet takes them as numbers. The clipboard keeps the user's decimal
// separator; a CSV uses ";" and the decimal comma when the user's decimal
// separator is ",", else "," and ".". Texts are UTF-8.
class TableTextWriter {
 public:
  TableTextWriter(TableTextKind kind, const NumberSeparators& shown);

  // Appends one row, with its line end, to `out`. A cell holding the field
  // separator or a line break, or starting with a quotation mark, is quoted, its
  // quotation marks doubled; in a CSV any quotation mark quotes the cell. In a
  // CSV a text cell that begins with "=", "+", "-", "@", a tab or a carriage
  // return gets a leading apostrophe, so that no spreadsheet runs a shop's or
  // bank's text as a formula; numbers and dates are never changed, nor is any
  // cell on the clipboard.
  void AppendRow(const std::vector<std::string>& cells, std::string& out) const;

  // What a CSV file begins with: a UTF-8 byte-order mark where the decimal
  // separator is a comma, as spreadsheets there need to read accents; nothing
  // otherwise and on the clipboard.
  std::string Preamble() const;

 private:
  void AppendCell(std::string_view cell, std::string& out) const;
  bool IsAmountWithUnit(std::string_view cell) const;
  // A text cell, quoted when it must be.
  void AppendText(std::string_view cell, std::string& out) const;
  void SetSpecial();

  NumberSeparators m_shown;
  TableTextKind m_kind;
  char m_field;
  std::string m_decimal;
  const char* m_lineEnd;
  char m_special[4];  // the characters that make a cell quoted
};

// The plain form of a number as a list shows it with `shown` separators:
// blanks around it and thousands separators dropped, `decimal` as the decimal
// separator (" 1.234,50" -> "1234,50"; "-5,00" with "." -> "-5.00"). Only texts
// with a decimal part count, so an ID, a year or "1.234" typed in a remark stay
// as they are: none for those and for every text that is no such number.
std::optional<std::string> PlainNumber(std::string_view text, const NumberSeparators& shown,
                                       std::string_view decimal);
