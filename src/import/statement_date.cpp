// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_date.h"

#include <array>
#include <cstdio>
#include <vector>

#include "import/statement_marks.h"

namespace {

// Reads the date texts of statements into YYYY-MM-DD and tells what a text reveals about its day
// and month order. WithoutTime and Tokens reduce a text to at most three numbers or months.
// FixedParts then takes the shapes that read one way, and OpenParts recognises those that need the
// caller's DateOrder. Both routes end in StoredDate, which alone checks the calendar, so the steps
// before it may pass on impossible values. DateOrderEvidence runs the same parser under two orders
// and compares the results.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '/' || c == '.' || c == '-' || c == ' ' || c == ',' || c == '\'' || c == '\t'; }

// One number or word of a date.
struct Token {
  bool word = false;
  int value = 0;   // a number's value, a word's month (1-12, 0 for none)
  int digits = 0;  // a number's digits
};

// The month a name or its abbreviation of three letters or more stands for, 0 for none.
int MonthOfName(std::string_view word) {
  // Names must stay lower-case and without accents, because the word is folded before the
  // comparison: "März" arrives as "marz".
  static const std::array<std::vector<std::string_view>, 12> kNames = {{
      {"enero", "january", "januar", "janvier"},
      {"febrero", "february", "februar", "fevrier"},
      {"marzo", "march", "marz", "maerz", "mrz", "mars"},
      {"abril", "april", "avril"},
      {"mayo", "may", "mai"},
      {"junio", "june", "juni", "juin"},
      {"julio", "july", "juli", "juillet"},
      {"agosto", "august", "aout"},
      {"septiembre", "setiembre", "september", "septembre"},
      {"octubre", "october", "oktober", "octobre"},
      {"noviembre", "november", "novembre"},
      {"diciembre", "december", "dezember", "decembre"},
  }};
  const std::string folded = FoldedForMatching(word);
  // Also keeps out an empty word, which would count as a prefix of the first name and give
  // January.
  if (folded.size() < 3) return 0;
  // The word must be a prefix of a name, and the earliest month wins: "jui" fits both "juin" and
  // "juillet" and gives 6, while "juil" gives 7.
  for (size_t m = 0; m < kNames.size(); ++m)
    for (std::string_view name : kNames[m])
      if (name.substr(0, folded.size()) == folded) return static_cast<int>(m) + 1;
  return 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The text less a time after the date ("10:22", "T10:22:00Z", "10:22 PM"),
// or none when what follows the first ":" is no time.
std::optional<std::string_view> WithoutTime(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return text;
  // Steps back from the colon over the hour's digits, so that "05/03/2024 10:22" is split before
  // the "10".
  size_t start = colon;
  while (start > 0 && IsDigit(text[start - 1])) --start;
  // A colon with no digit before it, or an hour with no date before it ("10:22"), is refused.
  if (start == colon || start == 0) return std::nullopt;
  for (char c : text.substr(start)) {
    const bool timeChar = IsDigit(c) || c == ':' || c == '.' || c == ' ' || c == '+' || c == '-' || c == 'Z' ||
                          c == 'A' || c == 'P' || c == 'M' || c == 'a' || c == 'p' || c == 'm';
    if (!timeChar) return std::nullopt;
  }
  std::string_view date = text.substr(0, start);
  // The "T" is dropped only straight after a digit, as in "2024-03-05T10:22". Any other date must
  // be parted from its time by a blank or tab.
  if (!date.empty() && date.back() == 'T' && date.size() > 1 && IsDigit(date[date.size() - 2])) date.remove_suffix(1);
  else if (date.empty() || (date.back() != ' ' && date.back() != '\t')) return std::nullopt;
  return Trim(date);
}

// Longer than any date with its time: not one, and not worth reading through.
constexpr size_t kLongestDate = 64;

std::optional<std::vector<Token>> Tokens(std::string_view text) {
  // Measured before trimming, so blanks around the date count too.
  if (text.size() > kLongestDate) return std::nullopt;
  const auto date = WithoutTime(Trim(text));
  if (!date || date->empty()) return std::nullopt;
  std::vector<Token> tokens;
  for (size_t i = 0; i < date->size();) {
    const char c = (*date)[i];
    // Separators may be mixed and repeated: "Jan 5, 2024" has a comma and a blank in a row and
    // still gives three tokens.
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    Token token;
    const size_t start = i;
    if (IsDigit(c)) {
      while (i < date->size() && IsDigit((*date)[i])) {
        // Eight digits are enough for 20240305 and keep the value within an int.
        if (++token.digits > 8) return std::nullopt;
        token.value = token.value * 10 + ((*date)[i] - '0');
        ++i;
      }
    } else {
      while (i < date->size() && !IsSeparator((*date)[i]) && !IsDigit((*date)[i])) ++i;
      token.word = true;
      // A word ends at a digit as well as at a separator, so "05ene2024" gives three tokens. One
      // word that is no month refuses the whole text.
      token.value = MonthOfName(date->substr(start, i - start));
      if (token.value == 0) return std::nullopt;
    }
    tokens.push_back(token);
    if (tokens.size() > 3) return std::nullopt;
  }
  // Empty when the text holds only separators; FixedParts and OpenParts both refuse that by its
  // size.
  return tokens;
}

int FullYear(const Token& year) {
  if (year.digits == 2) return year.value + (year.value < 70 ? 2000 : 1900);
  // The -1 for any other number of digits lies below StoredDate's range and so ends as no date.
  return year.digits == 4 ? year.value : -1;
}

// Looks at the count of digits only: "45" passes here and is refused by StoredDate.
bool DayOrMonth(const Token& t) { return !t.word && t.digits >= 1 && t.digits <= 2; }

// Year, month and day when the text fixes them whatever the order.
std::optional<std::array<int, 3>> FixedParts(const std::vector<Token>& t) {
  // 20240305 / 10000 is 2024, 20240305 / 100 % 100 is 3 and 20240305 % 100 is 5.
  if (t.size() == 1 && t[0].digits == 8)
    return std::array<int, 3>{t[0].value / 10000, t[0].value / 100 % 100, t[0].value % 100};
  if (t.size() != 3) return std::nullopt;
  if (t[0].word && DayOrMonth(t[1]) && !t[2].word) return std::array<int, 3>{FullYear(t[2]), t[0].value, t[1].value};
  // A number of one or two digits before a month name is the day, so "24-ene-05" is 2005-01-24.
  if (t[1].word && DayOrMonth(t[0]) && !t[2].word) return std::array<int, 3>{FullYear(t[2]), t[1].value, t[0].value};
  if (t[1].word && t[0].digits == 4 && DayOrMonth(t[2])) return std::array<int, 3>{t[0].value, t[1].value, t[2].value};
  // Needs four digits in front. "24-03-05" does not fit and is left to OpenParts and the caller's
  // order.
  if (t[0].digits == 4 && DayOrMonth(t[1]) && DayOrMonth(t[2]))
    return std::array<int, 3>{t[0].value, t[1].value, t[2].value};
  return std::nullopt;
}

// Day-or-month, day-or-month, year: the numbers the order decides.
bool OpenParts(const std::vector<Token>& t) {
  return t.size() == 3 && DayOrMonth(t[0]) && DayOrMonth(t[1]) && !t[2].word && (t[2].digits == 2 || t[2].digits == 4);
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

const char* DateOrderName(DateOrder order) {
  switch (order) {
    case DateOrder::Dmy: return "dd/mm/aaaa";
    case DateOrder::Mdy: return "mm/dd/aaaa";
    case DateOrder::Ymd: return "aaaa-mm-dd";
  }
  return "";
}

const char* DateOrderShortName(DateOrder order) {
  switch (order) {
    case DateOrder::Dmy: return "día/mes";
    case DateOrder::Mdy: return "mes/día";
    case DateOrder::Ymd: return "año-mes-día";
  }
  return "";
}

std::optional<std::string> StoredDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it indexes kDays. The year's limits also keep "%04d" at
  // four characters, so stored dates compare as text in calendar order.
  if (year < 1900 || year > 9998 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  if (day > last) return std::nullopt;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return std::string(buffer);
}

std::optional<std::string> ParseStatementDate(std::string_view text, DateOrder order) {
  const auto tokens = Tokens(text);
  if (!tokens) return std::nullopt;
  // A fixed shape with an impossible day, such as "2024-02-30", ends here as none and is not tried
  // in the given order.
  if (const auto fixed = FixedParts(*tokens)) return StoredDate((*fixed)[0], (*fixed)[1], (*fixed)[2]);
  if (!OpenParts(*tokens)) return std::nullopt;
  const std::vector<Token>& t = *tokens;
  switch (order) {
    case DateOrder::Dmy: return StoredDate(FullYear(t[2]), t[1].value, t[0].value);
    case DateOrder::Mdy: return StoredDate(FullYear(t[2]), t[0].value, t[1].value);
    case DateOrder::Ymd:
      // With the year in front, the first and last numbers need two digits each: "24-03-05" is
      // 2024-03-05, while "05/03/2024" is none in this order.
      if (t[0].digits != 2 || t[2].digits != 2) return std::nullopt;
      return StoredDate(FullYear(t[0]), t[1].value, t[2].value);
  }
  return std::nullopt;
}

DateEvidence DateOrderEvidence(std::string_view text) {
  const auto tokens = Tokens(text);
  if (!tokens) return DateEvidence::None;
  // The order passed here has no effect on a fixed shape; the call only checks that the day
  // exists.
  if (FixedParts(*tokens)) return ParseStatementDate(text, DateOrder::Dmy) ? DateEvidence::Fixed : DateEvidence::None;
  if (!OpenParts(*tokens)) return DateEvidence::None;
  // "05/03/2024" is valid both ways, "25/03/2024" only with the day first, and "30/02/2024" in
  // neither, which gives None.
  const bool dayMonth = ParseStatementDate(text, DateOrder::Dmy).has_value();
  const bool monthDay = ParseStatementDate(text, DateOrder::Mdy).has_value();
  if (dayMonth && monthDay) return DateEvidence::Either;
  if (dayMonth) return DateEvidence::DayFirst;
  if (monthDay) return DateEvidence::MonthFirst;
  return DateEvidence::None;
}
