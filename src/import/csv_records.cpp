// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_records.h"

#include <algorithm>
#include <map>

namespace {

// Reads one quoted field from just after its opening quotation mark; advances
// `at` past the closing one and counts the line breaks inside.
bool ReadQuoted(std::string_view text, size_t& at, int& line, std::string& field) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        at += 2;
        continue;
      }
      ++at;
      return true;
    }
    if (c == '\n') ++line;
    if (c == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n')) ++line;
    field += c;
    ++at;
  }
  return false;
}

}  // namespace

bool CsvRecord::Blank() const {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& field) {
    return field.find_first_not_of(" \t") == std::string::npos;
  });
}

const std::string& CsvRecord::Field(int column) const {
  static const std::string kEmpty;
  if (column < 0 || static_cast<size_t>(column) >= fields.size()) return kEmpty;
  return fields[static_cast<size_t>(column)];
}

CsvRecords SplitCsv(std::string_view text, char delimiter) {
  CsvRecords result;
  int line = 1;
  size_t at = 0;
  while (at < text.size()) {
    CsvRecord record;
    record.line = line;
    for (bool more = true; more;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        const int opened = line;
        ++at;
        if (!ReadQuoted(text, at, line, field)) {
          result.error = LineError(opened, "unas comillas abiertas no se cierran hasta el final del archivo.");
          return result;
        }
        // Blanks may follow the closing mark; anything else means the quotes are wrong.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t') && text[at] != delimiter) ++at;
        if (at < text.size() && text[at] != delimiter && text[at] != '\n' && text[at] != '\r') {
          result.error = LineError(line, "hay texto después de unas comillas de cierre.");
          return result;
        }
      } else {
        const size_t end = text.find_first_of(std::string{delimiter, '\n', '\r'}, at);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        field.assign(text.substr(at, stop - at));
        at = stop;
      }
      record.fields.push_back(std::move(field));
      if (at < text.size() && text[at] == delimiter) {
        ++at;
        continue;
      }
      more = false;
    }
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    ++line;
    result.records.push_back(std::move(record));
  }
  return result;
}

char GuessDelimiter(std::string_view text) {
  // Counted line by line, with quotes closing at the line end, so that one
  // broken quotation mark cannot hide the file's delimiter; the first lines
  // are enough, bank files are regular below their header.
  char best = ';';
  size_t bestScore = 0;
  for (const char delimiter : {';', '\t', ',', '|'}) {
    std::map<size_t, size_t> counts;
    size_t start = 0;
    for (int lines = 0; lines < 60 && start < text.size(); ++lines) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      size_t fields = 1;
      bool quoted = false;
      for (size_t i = start; i < end; ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == delimiter && !quoted) ++fields;
      }
      if (fields >= 2) ++counts[fields];
      start = end + 1;
    }
    size_t score = 0;
    for (const auto& [fields, lines] : counts) score = std::max(score, lines * 1000 + fields);
    if (score > bestScore) {
      bestScore = score;
      best = delimiter;
    }
  }
  return best;
}
