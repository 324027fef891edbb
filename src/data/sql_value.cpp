// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/sql_value.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The text after its leading blanks, where SQLite starts reading a number.
std::string_view NumberPart(const std::string& bytes) {
  // The view points into `bytes`, so it must not outlive that string.
  std::string_view text(bytes);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  // from_chars accepts a minus sign but no plus: "+12" would otherwise read as 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

std::int64_t CutToInteger(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // The literal rounds up to 2^63, one past the largest integer, so >= catches the first double
  // that would not fit.
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  // The cast drops the fraction towards zero: -2.9 gives -2.
  return static_cast<std::int64_t>(value);
}

}  // namespace

SqlValue SqlValue::FromColumn(sqlite3_stmt* statement, int column) {
  SqlValue value;
  // Asked before the value is read, since SQLite leaves the type undefined once a column has been
  // converted.
  value.m_type = sqlite3_column_type(statement, column);
  switch (value.m_type) {
    case SQLITE_INTEGER:
      value.m_integer = sqlite3_column_int64(statement, column);
      break;
    case SQLITE_FLOAT:
      value.m_real = sqlite3_column_double(statement, column);
      break;
    case SQLITE_TEXT: {
      // In a UTF-8 file (every file of the program) the bytes come as stored,
      // whatever character set they are in; binding them back stores them unchanged.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The length is asked after the text, so it counts the bytes of that same form, and zero
      // bytes inside the text are kept.
      value.m_bytes.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
      break;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      // SQLite gives a null pointer for a blob of no bytes; it is kept as an empty blob, distinct
      // from NULL by its type.
      value.m_bytes.assign(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
      break;
    }
    default:
      break;
  }
  return value;
}

// Returns SQLite's result code, which the caller has to check.
int SqlValue::Bind(sqlite3_stmt* statement, int index) const {
  switch (m_type) {
    case SQLITE_INTEGER:
      return sqlite3_bind_int64(statement, index, m_integer);
    case SQLITE_FLOAT:
      return sqlite3_bind_double(statement, index, m_real);
    case SQLITE_TEXT:
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so this value may be gone before the
      // statement runs.
      return sqlite3_bind_text(statement, index, m_bytes.data(), static_cast<int>(m_bytes.size()), SQLITE_TRANSIENT);
    case SQLITE_BLOB:
      return sqlite3_bind_blob(statement, index, m_bytes.data(), static_cast<int>(m_bytes.size()), SQLITE_TRANSIENT);
    default:
      return sqlite3_bind_null(statement, index);
  }
}

// Stricter than SQL's comparison: the integer 1 and the real 1.0 differ, as their types do.
bool SqlValue::operator==(const SqlValue& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case SQLITE_INTEGER:
      return m_integer == other.m_integer;
    case SQLITE_FLOAT:
      // Compares the bits, so 0.0 and -0.0 count as different.
      return std::bit_cast<std::uint64_t>(m_real) == std::bit_cast<std::uint64_t>(other.m_real);
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return m_bytes == other.m_bytes;
    default:
      // Two NULLs are equal here, though not in SQL.
      return true;
  }
}

std::int64_t SqlValue::ToInt64() const {
  switch (m_type) {
    case SQLITE_INTEGER: return m_integer;
    case SQLITE_FLOAT: return CutToInteger(m_real);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // The leading integer: "2.5" reads 2 and "1e3" reads 1, as SQLite reads them.
      const std::string_view text = NumberPart(m_bytes);
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // "9223372036854775808" does not fit, so it is read again as a double and cut to the largest
      // integer.
      if (error == std::errc::result_out_of_range) return CutToInteger(ToDouble());
      return error == std::errc() ? value : 0;
    }
    default: return 0;
  }
}

double SqlValue::ToDouble() const {
  switch (m_type) {
    // Beyond 2^53 not every integer has a double of its own: 9007199254740993 becomes
    // 9007199254740992.
    case SQLITE_INTEGER: return static_cast<double>(m_integer);
    case SQLITE_FLOAT: return m_real;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // from_chars, not strtod: the user's locale must not read "12.5" as 12.
      const std::string_view text = NumberPart(m_bytes);
      double value = 0.0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // Reading stops where the number ends: "12.5 EUR" gives 12.5, and text that starts with no
      // number gives 0.
      return error == std::errc() ? value : 0.0;
    }
    default: return 0.0;
  }
}
