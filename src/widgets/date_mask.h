#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of the masked date field: "DD?MM?YYYY", day first, '?' the field's
// separator, dates from 01/01/1900 to 31/12/9998. Texts are ASCII; the
// separator is one byte.
namespace date_mask {

inline constexpr size_t kCompleteLength = 10;

// The separator of a named locale's date form: the first character between the
// fields of its D_FMT that is neither a letter nor a blank ("%d.%m.%Y" -> ".").
// "/" when the locale does not exist, has none, or it is not a single byte.
char DateSeparatorOfLocale(const std::string& localeName);

// The separator of a strftime date form, by the same rule.
char SeparatorOfDateFormat(const char* format);

// The same for the LC_TIME the environment names (LC_ALL, LC_TIME, LANG).
char LocaleDateSeparator();

// True for a real calendar date within the field's range.
bool IsValidDate(int day, int month, int year);

// True when `text` can still grow into a valid complete date: the empty text,
// any incomplete start, and a complete valid date. "31/04" and "29/02/1900"
// are false, "29/02/190" is true (1904 is a leap year).
bool IsDatePrefix(std::string_view text, char separator);

// What a typed or pasted text becomes in the field: separators are put in
// where the digits need them ("050" -> "05/0") and any of "/-. " in a
// separator place becomes `separator`. Empty optional when the result would
// not be a date prefix, so the edit is refused.
std::optional<std::string> AcceptEdit(std::string_view proposed, char separator);

}  // namespace date_mask
