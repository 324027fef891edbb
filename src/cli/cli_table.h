#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// One cell of the tool's output: the text shown in a table and, for amounts, the
// number that csv and json print.
struct CliCell {
  std::string text;
  std::optional<double> number;
  int decimals = 2;  // 4 for conversion factors, 0 for IDs and counts (printed as `text`)
  bool null = false;  // no value: the text in a table, empty in csv, null in json
};

// The rows a command prints, in one of three formats.
struct CliTable {
  std::vector<std::string> headers;
  std::vector<std::vector<CliCell>> rows;
};

enum class CliFormat { Table, Csv, Json };

// The format of a --format value; none for an unknown one.
std::optional<CliFormat> ParseFormat(std::string_view name);

// Table: aligned columns (numbers to the right) under the headers. Csv: RFC 4180
// with a header row, numbers with a point and no grouping. Json: an array of
// objects keyed by the headers, numbers as numbers.
void WriteTable(std::ostream& out, const CliTable& table, CliFormat format);
