#include "cli/cli_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Characters, not bytes, so accented names keep the columns straight.
size_t Width(std::string_view text) {
  size_t count = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

std::string PlainNumber(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  // snprintf follows LC_NUMERIC; the output must not.
  for (char* c = buffer; *c != '\0'; ++c)
    if (*c == ',') *c = '.';
  return buffer;
}

// The number as csv and json print it. Integers print their own text: an ID
// beyond 2^53 has no exact double.
std::string NumberText(const CliCell& cell) {
  return cell.decimals == 0 ? cell.text : PlainNumber(*cell.number, cell.decimals);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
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
  return out + '"';
}

// A cell as one line of the table: tabs and line breaks would break the columns.
std::string TableText(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return line;
}

void WriteAligned(std::ostream& out, const CliTable& table) {
  std::vector<size_t> widths(table.headers.size(), 0);
  std::vector<bool> numeric(table.headers.size(), false);
  for (size_t c = 0; c < table.headers.size(); ++c) widths[c] = Width(table.headers[c]);
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      // Amount texts carry leading blanks for the grid; the columns align them here.
      const std::string_view text = row[c].text;
      const size_t start = row[c].number ? std::min(text.find_first_not_of(' '), text.size()) : 0;
      widths[c] = std::max(widths[c], Width(text.substr(start)));  // folding keeps the width
      if (row[c].number) numeric[c] = true;
    }
  }
  auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (size_t c = 0; c < cells.size(); ++c) {
      const size_t pad = widths[c] - std::min(widths[c], Width(cells[c]));
      if (c > 0) text += "  ";
      if (numeric[c]) text.append(pad, ' ').append(cells[c]);
      else if (c + 1 < cells.size()) text.append(cells[c]).append(pad, ' ');
      else text.append(cells[c]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  };
  line(table.headers);
  for (const auto& row : table.rows) {
    std::vector<std::string> cells;
    for (const CliCell& cell : row) {
      const std::string_view text = cell.text;
      const size_t start = cell.number ? std::min(text.find_first_not_of(' '), text.size()) : 0;
      cells.push_back(TableText(text.substr(start)));
    }
    line(cells);
  }
}

void WriteCsv(std::ostream& out, const CliTable& table) {
  auto line = [&](const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) out << (c > 0 ? "," : "") << CsvField(cells[c]);
    out << "\r\n";
  };
  line(table.headers);
  for (const auto& row : table.rows) {
    std::vector<std::string> cells;
    for (const CliCell& cell : row)
      cells.push_back(cell.null ? std::string() : cell.number ? NumberText(cell) : cell.text);
    line(cells);
  }
}

void WriteJson(std::ostream& out, const CliTable& table) {
  out << '[';
  for (size_t r = 0; r < table.rows.size(); ++r) {
    out << (r > 0 ? ",\n " : "\n ") << '{';
    const auto& row = table.rows[r];
    for (size_t c = 0; c < row.size() && c < table.headers.size(); ++c) {
      out << (c > 0 ? ", " : "") << JsonString(table.headers[c]) << ": ";
      out << (row[c].null ? std::string("null") : row[c].number ? NumberText(row[c]) : JsonString(row[c].text));
    }
    out << '}';
  }
  out << (table.rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::optional<CliFormat> ParseFormat(std::string_view name) {
  if (name == "table") return CliFormat::Table;
  if (name == "csv") return CliFormat::Csv;
  if (name == "json") return CliFormat::Json;
  return std::nullopt;
}

void WriteTable(std::ostream& out, const CliTable& table, CliFormat format) {
  switch (format) {
    case CliFormat::Table: WriteAligned(out, table); break;
    case CliFormat::Csv: WriteCsv(out, table); break;
    case CliFormat::Json: WriteJson(out, table); break;
  }
}
