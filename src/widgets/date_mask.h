// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of the masked date field: "DD?MM?YYYY", day first, '?' the field's
// separator, dates from 01/01/1900 to 31/12/9998. Texts are ASCII; the
// separator is one byte.
//
// While it is edited the field holds up to three parts separated by the
// separator: at most 2 day digits, 2 month digits and 4 year digits ("5/03/2024"
// after a digit of the day was deleted). Only a text of 2, 2 and 4 digits that
// names a real day is a date; anything else is marked and refused on "Aceptar".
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

// What a field text amounts to. Impossible: no date can be made of it by
// typing on ("31/04", "00", "29/02/2023", a year before 1900).
enum class DateState { Empty, Incomplete, Impossible, Complete };
DateState Classify(std::string_view text, char separator);

// True for "DD?MM?YYYY" with any one character (UTF-8) as separator.
bool HasDateShape(std::string_view text);

// True for a text of that shape that names a real day within the field's
// range: the only text a date rule lets pass.
bool IsCompleteDate(std::string_view text);

// The field's text for a typed or pasted text: a year-first date as
// FromYearFirst reads it; else any of "/-. " (or `separator`)
// separates the parts, a one-digit day or month before a separator gets its
// leading zero ("1/3/2024" -> "01/03/2024"), and digits without separators are
// split as the parts fill ("050" -> "05/0"). Empty optional when the text
// cannot stand in the field.
std::optional<std::string> Normalize(std::string_view text, char separator);

// A date written year first, as files and other programs write it: "2026-01-03"
// or "2026-1-3" (four year digits, "-", one or two month and day digits) gives
// the field's text "03?01?2026". Empty optional for any other text, also for
// one that names no real day.
std::optional<std::string> FromYearFirst(std::string_view text, char separator);

// True for a text on its way to such a date: four digits and "-", then at
// most two digits, optionally a "-" and at most two more ("2026-", "2026-01-0").
bool IsYearFirstPrefix(std::string_view text);

// An edit of the field: the text after it and where the cursor stands.
struct DateEdit {
  std::string text;
  size_t cursor = 0;
};

// A digit typed with the selection [from, to) (from == to: just the cursor).
// The selection's digits go; the digit goes into the part at the cursor while
// it has room, overwrites the digit at the cursor in a full part, and at the
// end of a full part goes on into the next one (its separator put in when it is
// missing). Empty optional when the year is full and the cursor at its end.
std::optional<DateEdit> TypeDigit(std::string_view text, size_t from, size_t to, char digit, char separator);

// A separator typed: at the end of a day or month part it pads a single digit
// with a leading zero and moves past the separator (putting it in at the end
// of the text). Empty optional anywhere else.
std::optional<DateEdit> TypeSeparator(std::string_view text, size_t from, size_t to, char separator);

// Backspace (`forward` false) or Delete: the selection's digits, or the digit
// before or after the cursor. The separators stay and the cursor moves over
// them, except at the end of the text, where parts left empty go with theirs.
DateEdit Erase(std::string_view text, size_t from, size_t to, bool forward, char separator);

}  // namespace date_mask
