// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/qif_reader.h"

#include <algorithm>
#include <vector>

#include "import/statement_amount.h"
#include "import/statement_date.h"
#include "import/statement_text.h"

namespace {

struct QifLine {
  int number = 0;
  std::string_view text;
};

std::vector<QifLine> Lines(std::string_view text) {
  std::vector<QifLine> lines;
  int number = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    const char b = prefix[i] >= 'A' && prefix[i] <= 'Z' ? static_cast<char>(prefix[i] - 'A' + 'a') : prefix[i];
    if (a != b) return false;
  }
  return true;
}

// The three numbers of a QIF date ("5/3/2024", "05.03.24", "3/ 5'24", "2024-03-05"),
// in the order written, and whether the year is the first one.
struct DateNumbers {
  int first = 0;
  int second = 0;
  int third = 0;
  bool yearFirst = false;
  bool apostrophe = false;  // "'24": a year of the 2000s
};

std::optional<DateNumbers> SplitDate(std::string_view text) {
  int numbers[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int index = 0;
  bool apostrophe = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (digits[index] >= 4) return std::nullopt;
      numbers[index] = numbers[index] * 10 + (c - '0');
      ++digits[index];
    } else if (c == ' ' && digits[index] == 0) {
      continue;  // "3/ 5/24"
    } else if (c == '/' || c == '-' || c == '.' || c == '\'') {
      if (digits[index] == 0 || index == 2) return std::nullopt;
      if (c == '\'') apostrophe = true;
      ++index;
    } else {
      return std::nullopt;
    }
  }
  if (index != 2 || digits[2] == 0) return std::nullopt;
  if (digits[0] == 4) return DateNumbers{numbers[0], numbers[1], numbers[2], true, false};
  if (digits[0] > 2 || digits[1] > 2 || (digits[2] != 2 && digits[2] != 4)) return std::nullopt;
  DateNumbers date{numbers[0], numbers[1], numbers[2], false, apostrophe};
  if (digits[2] == 2) date.third += (apostrophe || date.third < 70) ? 2000 : 1900;
  return date;
}

std::optional<std::string> QifDate(std::string_view text, QifDateOrder order) {
  const auto numbers = SplitDate(text);
  if (!numbers) return std::nullopt;
  if (numbers->yearFirst) return StoredDate(numbers->first, numbers->second, numbers->third);
  if (order == QifDateOrder::DayMonth) return StoredDate(numbers->third, numbers->second, numbers->first);
  return StoredDate(numbers->third, numbers->first, numbers->second);
}

struct Movement {
  int line = 0;
  std::optional<std::string_view> date;
  int dateLine = 0;
  std::optional<std::string_view> amount;
  int amountLine = 0;
  std::string_view payee;
  std::string_view memo;
};

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

// The movements of the text, or the error of its header.
struct Movements {
  std::vector<Movement> movements;
  std::optional<StatementError> error;
};

Movements CollectMovements(const std::vector<QifLine>& lines) {
  Movements result;
  bool inAccountList = false;  // "!Account" blocks describe accounts, not movements
  bool inMovements = false;
  Movement current;
  bool open = false;
  for (const QifLine& line : lines) {
    const std::string_view text = line.text;
    if (text.empty()) continue;
    if (text.front() == '!') {
      if (StartsWithNoCase(text, "!Type:")) {
        const std::string_view type = text.substr(6);
        if (StartsWithNoCase(type, "Invst") || StartsWithNoCase(type, "Memorized") || StartsWithNoCase(type, "Cat") ||
            StartsWithNoCase(type, "Class") || StartsWithNoCase(type, "Prices") || StartsWithNoCase(type, "Security")) {
          result.error = LineError(line.number, "este QIF no es el extracto de una cuenta bancaria (" +
                                                    std::string(text) + ").");
          return result;
        }
        inMovements = true;
        inAccountList = false;
      } else if (StartsWithNoCase(text, "!Account")) {
        inAccountList = true;
      }
      continue;
    }
    if (inAccountList) {
      if (text.front() == '^') inAccountList = false;
      continue;
    }
    if (!inMovements) {
      result.error = LineError(line.number, "falta la cabecera «!Type:» de un archivo QIF.");
      return result;
    }
    if (!open) {
      current = Movement{};
      current.line = line.number;
      open = true;
    }
    const std::string_view value = text.substr(1);
    switch (text.front()) {
      case 'D': current.date = value, current.dateLine = line.number; break;
      case 'T':
      case 'U':
        if (!current.amount) current.amount = value, current.amountLine = line.number;
        break;
      case 'P': current.payee = value; break;
      case 'M': current.memo = value; break;
      case '^':
        result.movements.push_back(current);
        open = false;
        break;
      default: break;
    }
  }
  // A last movement without its "^" still counts when it has its date.
  if (open && current.date) result.movements.push_back(current);
  if (!inMovements && !result.error)
    result.error = StatementError{0, "El archivo no tiene la cabecera «!Type:» de un archivo QIF."};
  return result;
}

std::optional<StatementError> ReadMovement(const Movement& movement, const QifLayout& layout, StatementRow& row) {
  if (!movement.date) return LineError(movement.line, "el movimiento no tiene fecha (línea «D»).");
  if (!movement.amount) return LineError(movement.line, "el movimiento no tiene importe (línea «T»).");
  const auto date = QifDate(*movement.date, layout.dateOrder);
  if (!date) return LineError(movement.dateLine, "«" + Trimmed(*movement.date) + "» no es una fecha válida.");
  const auto cents = ParseStatementAmount(*movement.amount, layout.decimal);
  if (!cents)
    return LineError(movement.amountLine, "el importe «" + Trimmed(*movement.amount) +
                                              "» no se puede leer (separador decimal «" +
                                              std::string(1, layout.decimal) + "»).");
  row.line = movement.line;
  row.date = *date;
  row.cents = *cents;
  row.description = Trimmed(movement.payee.empty() ? movement.memo : movement.payee);
  return std::nullopt;
}

std::string_view SkipBom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

}  // namespace

bool LooksLikeQif(std::string_view bytes) {
  bytes = SkipBom(bytes);
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string_view text = bytes.substr(start);
  return StartsWithNoCase(text, "!Type:") || StartsWithNoCase(text, "!Account") || StartsWithNoCase(text, "!Option:");
}

QifLayout GuessQifLayout(std::string_view bytes) {
  QifLayout layout;
  layout.encoding = GuessEncoding(bytes);
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) return layout;
  bool dayFirst = false;
  bool monthFirst = false;
  std::vector<std::string_view> amounts;
  for (const QifLine& line : Lines(text.text)) {
    if (line.text.empty()) continue;
    if (line.text.front() == 'D') {
      if (const auto numbers = SplitDate(line.text.substr(1)); numbers && !numbers->yearFirst) {
        dayFirst = dayFirst || numbers->first > 12;
        monthFirst = monthFirst || numbers->second > 12;
      }
    } else if (line.text.front() == 'T' || line.text.front() == 'U') {
      amounts.push_back(line.text.substr(1));
    }
  }
  layout.dateOrder = monthFirst && !dayFirst ? QifDateOrder::MonthDay : QifDateOrder::DayMonth;
  layout.decimal = GuessDecimalSeparator(amounts, '.');
  return layout;
}

StatementRead ReadQif(std::string_view bytes, const QifLayout& layout) {
  StatementRead read;
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) {
    read.error = text.error;
    return read;
  }
  const Movements movements = CollectMovements(Lines(text.text));
  if (movements.error) {
    read.error = movements.error;
    return read;
  }
  read.rows.reserve(movements.movements.size());
  for (const Movement& movement : movements.movements) {
    StatementRow row;
    if (auto error = ReadMovement(movement, layout, row)) {
      read.rows.clear();
      read.error = std::move(error);
      return read;
    }
    read.rows.push_back(std::move(row));
  }
  if (read.rows.empty()) read.error = StatementError{0, "El archivo no tiene ningún movimiento que importar."};
  return read;
}
