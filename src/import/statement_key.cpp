// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_key.h"

#include <cctype>
#include <optional>
#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The lines of the first `count` lines of the text (all when count < 0).
std::vector<std::string_view> Lines(std::string_view text, int count) {
  std::vector<std::string_view> lines;
  while (!text.empty() && (count < 0 || static_cast<int>(lines.size()) < count)) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Every value of the tag `<NAME>` in an OFX file, in order.
std::vector<std::string> OfxValues(std::string_view bytes, std::string_view tag) {
  std::vector<std::string> values;
  for (size_t at = 0; (at = bytes.find('<', at)) != std::string_view::npos; ++at) {
    if (bytes.size() - at < tag.size() + 2 || bytes[at + tag.size() + 1] != '>') continue;
    bool same = true;
    for (size_t i = 0; i < tag.size() && same; ++i) same = Upper(bytes[at + 1 + i]) == tag[i];
    if (!same) continue;
    const size_t start = at + tag.size() + 2;
    const size_t end = bytes.find_first_of("<\r\n", start);
    values.emplace_back(Trimmed(bytes.substr(start, end == std::string_view::npos ? end : end - start)));
  }
  return values;
}

// The N lines of a QIF file's !Account blocks, in order.
std::vector<std::string> QifAccountNames(std::string_view bytes) {
  std::vector<std::string> names;
  bool inAccount = false;
  for (std::string_view line : Lines(bytes, -1)) {
    line = Trimmed(line);
    if (line.empty()) continue;
    if (line[0] == '!') {
      inAccount = line.substr(0, 8) == "!Account";
    } else if (line[0] == '^') {
      inAccount = false;
    } else if (inAccount && line[0] == 'N' && line.size() > 1) {
      names.emplace_back(Trimmed(line.substr(1)));
    }
  }
  return names;
}

// An IBAN or account number in a line: two letters and two digits followed by
// at least ten more, or at least ten digits, in groups split by single blanks
// or dashes. Returns it as written, or empty.
std::string_view AccountNumberIn(std::string_view line) {
  for (size_t at = 0; at < line.size(); ++at) {
    if (at > 0 && (IsDigit(line[at - 1]) || IsLetter(line[at - 1]))) continue;
    size_t p = at;
    const bool iban = p + 4 <= line.size() && IsLetter(line[p]) && IsLetter(line[p + 1]) && IsDigit(line[p + 2]) &&
                      IsDigit(line[p + 3]);
    if (!iban && !IsDigit(line[p])) continue;
    int digits = 0;
    if (iban) {
      p += 4;
      digits = 2;
    }
    size_t end = p;
    while (p < line.size()) {
      if (IsDigit(line[p])) {
        ++digits;
        end = ++p;
      } else if ((line[p] == ' ' || line[p] == '-') && p + 1 < line.size() && IsDigit(line[p + 1]) && digits > 0) {
        ++p;
      } else {
        break;
      }
    }
    if (digits >= 10 && (end >= line.size() || !IsLetter(line[end]))) return line.substr(at, end - at);
  }
  return {};
}

std::string Compact(std::string_view number) {
  std::string compact;
  for (char c : number)
    if (c != ' ' && c != '-') compact += Upper(c);
  return compact;
}

StatementKey AccountKey(std::string_view number) {
  return {"cuenta:" + Compact(number), "la cuenta " + std::string(number)};
}

std::string FileNamePattern(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string pattern;
  for (size_t i = 0; i < path.size(); ++i) {
    if (!IsDigit(path[i])) {
      pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    } else if (pattern.empty() || pattern.back() != '#' || !IsDigit(path[i - 1])) {
      pattern += '#';
    }
  }
  return pattern;
}

// The chosen statement of a file of several (from 1; 0: the only one). None
// while the file holds several and none is chosen.
std::optional<std::string> Chosen(std::vector<std::string> values, int statement) {
  if (statement == 0 && values.size() > 1) return std::nullopt;
  const size_t index = statement > 0 ? static_cast<size_t>(statement - 1) : 0;
  if (index >= values.size() || values[index].empty()) return std::nullopt;
  return std::move(values[index]);
}

}  // namespace

StatementKey StatementKeyOf(std::string_view bytes, const StatementOptions& options, std::string_view fileName) {
  switch (options.format) {
    case StatementFormat::Ofx:
      if (const auto number = Chosen(OfxValues(bytes, "ACCTID"), options.statement)) return AccountKey(*number);
      break;
    case StatementFormat::Qif:
      if (const auto name = Chosen(QifAccountNames(bytes), options.statement))
        return {"cuenta:" + *name, "la cuenta «" + *name + "»"};
      break;
    case StatementFormat::Csv:
      // Only the lines above the columns: a row's description may hold a long reference.
      for (std::string_view line : Lines(bytes, options.csv.skipLines))
        if (const std::string_view number = AccountNumberIn(line); !number.empty()) return AccountKey(number);
      break;
  }
  const std::string pattern = FileNamePattern(fileName);
  return {"archivo:" + pattern, "los archivos «" + pattern + "»"};
}
