// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One cell of the tool's output: the text shown in a table and, for amounts, the
// number that csv and json print.
struct CliCell {
  // A constructor rather than an aggregate, so that a new member needs no
  // change to the cells written as {text, number, decimals}.
  CliCell(std::string text = {}, std::optional<double> number = std::nullopt, int decimals = 2, bool null = false)
      : text(std::move(text)), number(number), decimals(decimals), null(null) {}
  // A yes or no.
  static CliCell Flag(std::string text, bool value) {
    CliCell cell(std::move(text));
    cell.flag = value;
    return cell;
  }

  std::string text;
  std::optional<double> number;
  int decimals = 2;  // FactorDecimals for conversion factors, 0 for IDs and counts (printed as `text`)
  bool null = false;  // no value: the text in a table, empty in csv, null in json
  std::optional<bool> flag;  // a yes or no: the text in a table and csv, true or false in json
};

// The rows a command prints, in one of three formats.
struct CliTable {
  std::vector<std::string> headers;
  std::vector<std::vector<CliCell>> rows;
};

// The most characters a table cell shows: a longer text is cut, its last
// character shown as "…", so one long remark cannot widen every line of a
// listing. Csv and json print every text whole.
inline constexpr size_t kMaxCellWidth = 80;

enum class CliFormat { Table, Csv, Json };

// The format of a --format value; none for an unknown one.
std::optional<CliFormat> ParseFormat(std::string_view name);

// Table: aligned columns (numbers to the right) under the headers, each cell
// at most kMaxCellWidth characters. Csv: RFC 4180
// with a header row, numbers with a point and no grouping. Json: an array of
// objects keyed by the headers, numbers as numbers.
void WriteTable(std::ostream& out, const CliTable& table, CliFormat format);

// The widths of a table's columns and which ones hold numbers, measured over
// its headers and every row it will print.
class CliColumns {
 public:
  explicit CliColumns(const std::vector<std::string>& headers);
  void Measure(const std::vector<CliCell>& row);

 private:
  friend class CliTableWriter;
  std::vector<size_t> m_widths;
  std::vector<bool> m_numeric;
};

// Writes a table row by row as the rows come, in the same form as WriteTable,
// so that a long listing needs no memory for its rows. The table format needs
// the columns measured beforehand (over exactly the rows then written).
class CliTableWriter {
 public:
  // Writes the header line.
  CliTableWriter(std::ostream& out, CliFormat format, std::vector<std::string> headers, CliColumns columns);
  void Row(const std::vector<CliCell>& row);
  // Ends the output (json closes its array).
  void Finish();

 private:
  // One cell of an aligned line, padded to its column's width.
  void AppendAligned(size_t column, std::string_view text, bool last);
  // Ends the line being built and writes it.
  void EndLine(std::string_view end);

  std::ostream& m_out;
  CliFormat m_format;
  std::vector<std::string> m_headers;
  CliColumns m_columns;
  bool m_anyRow = false;
  std::string m_line;
};
