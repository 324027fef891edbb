// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

// Characters, not bytes, so accented names keep the columns straight.
size_t Width(std::string_view text) {
  // Formats cells as an aligned table, csv or json and writes them to a stream line by line. For a
  // table, CliColumns measures the rows first; CliTableWriter then writes the header when
  // constructed, the rows through Row and the ending through Finish, and WriteTable runs that
  // sequence for rows held in memory. Measuring and printing both go through AlignedText and
  // CutToWidth, so a change to one pass alone would shift the columns. The writer builds its lines
  // in one string, emptied after each write.
  size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "ñ" is two bytes but one
  // character.
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

// The leading characters of `text` that fit in kMaxCellWidth, and whether
// anything was left out: then one character less, for the "…" that says so.
std::pair<std::string_view, bool> CutToWidth(std::string_view text) {
  size_t count = 0;
  size_t cutAt = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // With a limit of 80, the start of the 80th character is noted as the place to cut. A text of
    // exactly 80 is returned whole; an 81st character cuts it to 79, leaving room for the "…".
    if (count == kMaxCellWidth - 1) cutAt = i;
    if (++count > kMaxCellWidth) return {text.substr(0, cutAt), true};
  }
  return {text, false};
}

// A number with a point whatever the locale, as "%.*f" prints it.
void AppendPlainNumber(std::string& out, double value, int decimals) {
  // The largest double has 309 digits before the point, so sign, point and 89 decimals still fit.
  // If a number did not fit, nothing would be appended.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

// The number as csv and json print it. Integers print their own text: an ID
// beyond 2^53 has no exact double.
void AppendNumberText(std::string& out, const CliCell& cell) {
  if (cell.decimals == 0) out += cell.text;
  else AppendPlainNumber(out, *cell.number, cell.decimals);
}

void AppendCsvField(std::string& out, std::string_view text) {
  // A plain loop: find_first_of looks for each byte in the set apart.
  const bool plain = std::none_of(text.begin(), text.end(),
                                  [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// A cell as one line of the table: tabs and line breaks would break the columns.
void AppendTableText(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out += text;
  for (size_t i = start; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) < 0x20) out[i] = ' ';
}

// The text an amount shows in a table: its leading blanks are the grid's, the
// column aligns it here.
std::string_view AlignedText(const CliCell& cell) {
  const std::string_view text = cell.text;
  // In a number made only of blanks the search finds nothing, and min turns that into the text's
  // length, giving an empty view. Cells without a number keep their leading blanks.
  const size_t start = cell.number ? std::min(text.find_first_not_of(' '), text.size()) : 0;
  return text.substr(start);
}

}  // namespace

std::optional<CliFormat> ParseFormat(std::string_view name) {
  if (name == "table") return CliFormat::Table;
  if (name == "csv") return CliFormat::Csv;
  if (name == "json") return CliFormat::Json;
  return std::nullopt;
}

void WriteTable(std::ostream& out, const CliTable& table, CliFormat format) {
  CliColumns columns(table.headers);
  if (format == CliFormat::Table)
    for (const auto& row : table.rows) columns.Measure(row);
  CliTableWriter writer(out, format, table.headers, std::move(columns));
  for (const auto& row : table.rows) writer.Row(row);
  writer.Finish();
}

CliColumns::CliColumns(const std::vector<std::string>& headers)
    : m_widths(headers.size(), 0), m_numeric(headers.size(), false) {
  for (size_t c = 0; c < headers.size(); ++c) m_widths[c] = Width(headers[c]);
}

void CliColumns::Measure(const std::vector<CliCell>& row) {
  // Cells beyond the last header have no column and are not measured.
  for (size_t c = 0; c < row.size() && c < m_widths.size(); ++c) {
    const auto [shown, cut] = CutToWidth(AlignedText(row[c]));
    m_widths[c] = std::max(m_widths[c], Width(shown) + (cut ? 1 : 0));  // folding keeps the width
    // One number is enough to align the whole column to the right, its header and its null cells
    // included.
    if (row[c].number) m_numeric[c] = true;
  }
}

CliTableWriter::CliTableWriter(std::ostream& out, CliFormat format, std::vector<std::string> headers,
                               CliColumns columns)
    : m_out(out), m_format(format), m_headers(std::move(headers)), m_columns(std::move(columns)) {
  m_line.clear();
  switch (m_format) {
    case CliFormat::Table:
      for (size_t c = 0; c < m_headers.size(); ++c) AppendAligned(c, m_headers[c], c + 1 == m_headers.size());
      EndLine("\n");
      break;
    case CliFormat::Csv:
      for (size_t c = 0; c < m_headers.size(); ++c) {
        if (c > 0) m_line += ',';
        AppendCsvField(m_line, m_headers[c]);
      }
      EndLine("\r\n");
      break;
    // Json has no header line; the headers are repeated as keys in each object.
    case CliFormat::Json: m_out << '['; break;
  }
}

void CliTableWriter::AppendAligned(size_t column, std::string_view whole, bool last) {
  const auto [text, cut] = CutToWidth(whole);
  const std::vector<size_t>& widths = m_columns.m_widths;
  const size_t width = column < widths.size() ? widths[column] : 0;
  // The min keeps the unsigned subtraction from wrapping: at width 10 a text of 7 gets 3 blanks,
  // and one of 12 gets none.
  const size_t pad = width - std::min(width, Width(text) + (cut ? 1 : 0));
  if (column > 0) m_line += "  ";
  if (column < widths.size() && m_columns.m_numeric[column]) m_line.append(pad, ' ');
  AppendTableText(m_line, text);
  if (cut) m_line += "…";
  if (column < widths.size() && !m_columns.m_numeric[column] && !last) m_line.append(pad, ' ');
}

void CliTableWriter::EndLine(std::string_view end) {
  // Removes blanks left by empty cells at the end of an aligned line; csv keeps its blanks, which
  // are data there.
  if (m_format == CliFormat::Table)
    while (!m_line.empty() && m_line.back() == ' ') m_line.pop_back();
  m_line += end;
  m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
  m_line.clear();
}

void CliTableWriter::Row(const std::vector<CliCell>& row) {
  switch (m_format) {
    case CliFormat::Table:
      for (size_t c = 0; c < row.size(); ++c) AppendAligned(c, AlignedText(row[c]), c + 1 == row.size());
      EndLine("\n");
      break;
    case CliFormat::Csv:
      for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0) m_line += ',';
        // The comma is already written, so a null cell leaves an empty field and later ones keep
        // their place.
        if (row[c].null) continue;
        if (row[c].number && row[c].decimals != 0) AppendPlainNumber(m_line, *row[c].number, row[c].decimals);
        else AppendCsvField(m_line, row[c].text);
      }
      EndLine("\r\n");
      break;
    case CliFormat::Json:
      // The separator goes before each object but the first, so a row need not know whether
      // another follows.
      m_line += m_anyRow ? ",\n {" : "\n {";
      for (size_t c = 0; c < row.size() && c < m_headers.size(); ++c) {
        if (c > 0) m_line += ", ";
        AppendJsonString(m_line, m_headers[c]);
        m_line += ": ";
        // The order decides: null wins over a number the cell may hold, and a flag or number wins
        // over the text.
        if (row[c].null) m_line += "null";
        else if (row[c].flag) m_line += *row[c].flag ? "true" : "false";
        else if (row[c].number) AppendNumberText(m_line, row[c]);
        else AppendJsonString(m_line, row[c].text);
      }
      m_line += '}';
      m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
      m_line.clear();
      break;
  }
  m_anyRow = true;
}

void CliTableWriter::Finish() {
  // Without rows the output is [] on one line; otherwise the bracket closes on its own line.
  if (m_format == CliFormat::Json) m_out << (m_anyRow ? "\n]\n" : "]\n");
  m_out.flush();
}
