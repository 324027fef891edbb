// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/table_text.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Appends the digits of an integer part, dropping thousands separators; false
// unless every group after the first has three digits.
bool AppendIntegerDigits(std::string_view integer, std::string_view thousands, std::string& out) {
  if (integer.empty()) return false;
  size_t group = 0;
  bool grouped = false;
  for (size_t i = 0; i < integer.size();) {
    if (!thousands.empty() && integer[i] == thousands[0] && integer.substr(i, thousands.size()) == thousands) {
      if (group == 0 || (grouped && group != 3)) return false;
      grouped = true;
      group = 0;
      i += thousands.size();
      continue;
    }
    if (!IsDigit(integer[i])) return false;
    out += integer[i];
    ++group;
    ++i;
  }
  return group > 0 && (!grouped || group == 3);
}

}  // namespace

std::optional<std::string> PlainNumber(std::string_view text, const NumberSeparators& shown,
                                       std::string_view decimal) {
  text = Trimmed(text);
  // Most cells are names and remarks: a number starts with a digit or "-" and ends with a digit.
  if (shown.decimal.empty() || text.empty() || !IsDigit(text.back()) || !(IsDigit(text.front()) || text.front() == '-'))
    return std::nullopt;
  std::string plain;
  if (!text.empty() && text.front() == '-') {
    plain += '-';
    text.remove_prefix(1);
  }
  const size_t point = text.rfind(shown.decimal);
  if (point == std::string_view::npos) return std::nullopt;
  const std::string_view fraction = text.substr(point + shown.decimal.size());
  if (fraction.empty()) return std::nullopt;
  for (char c : fraction)
    if (!IsDigit(c)) return std::nullopt;
  const std::string_view thousands = shown.thousands == shown.decimal ? std::string_view() : shown.thousands;
  if (!AppendIntegerDigits(text.substr(0, point), thousands, plain)) return std::nullopt;
  plain += decimal;
  plain += fraction;
  return plain;
}

// "-10,00 Pes": an amount as the balances show it, with its currency after a
// blank. It stays as it is: no formula starts like that, and amounts are never changed.
bool TableTextWriter::IsAmountWithUnit(std::string_view cell) const {
  const size_t blank = cell.rfind(' ');
  if (blank == std::string_view::npos || blank + 1 == cell.size()) return false;
  const std::string_view unit = cell.substr(blank + 1);
  if (unit.find_first_of("=+-@()0123456789\t\r\n\"") != std::string_view::npos) return false;
  return PlainNumber(cell.substr(0, blank), m_shown, m_decimal).has_value();
}

TableTextWriter::TableTextWriter(TableTextKind kind, const NumberSeparators& shown) : m_shown(shown), m_kind(kind) {
  if (kind == TableTextKind::Clipboard) {
    m_field = '\t';
    m_decimal = shown.decimal.empty() ? "." : shown.decimal;
    m_lineEnd = "\n";
  } else {
    const bool comma = shown.decimal == ",";
    m_field = comma ? ';' : ',';
    m_decimal = comma ? "," : ".";
    m_lineEnd = "\r\n";
  }
  SetSpecial();
}

void TableTextWriter::SetSpecial() {
  m_special[0] = m_field;
  // Pasted cells keep a quotation mark inside them as it is (only one at the
  // start opens a quoted cell), so a pasted name reads as the list shows it.
  m_special[1] = m_field == '\t' ? '\n' : '"';
  m_special[2] = '\r';
  m_special[3] = '\n';
}

void TableTextWriter::AppendRow(const std::vector<std::string>& cells, std::string& out) const {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += m_field;
    AppendCell(cells[i], out);
  }
  out += m_lineEnd;
}

std::string TableTextWriter::Preamble() const {
  return m_kind == TableTextKind::Csv && m_decimal == "," ? "\xEF\xBB\xBF" : "";
}

void TableTextWriter::AppendCell(std::string_view cell, std::string& out) const {
  if (const auto number = PlainNumber(cell, m_shown, m_decimal)) {
    out += *number;
    return;
  }
  if (m_kind == TableTextKind::Csv && !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos &&
      !IsAmountWithUnit(cell)) {
    std::string guarded = "'";
    guarded += cell;
    AppendText(guarded, out);
    return;
  }
  AppendText(cell, out);
}

void TableTextWriter::AppendText(std::string_view cell, std::string& out) const {
  const bool special = (!cell.empty() && cell.front() == '"') ||
                       std::any_of(cell.begin(), cell.end(), [this](char c) {
                         return c == m_special[0] || c == m_special[1] || c == m_special[2] || c == m_special[3];
                       });
  if (!special) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}
