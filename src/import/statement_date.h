// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which of a date's numbers is the day and which the month, where the text
// leaves it open ("05/03/2024"). Dates with a month name, a year in front or
// eight digits in a row read the same whatever the order.
enum class DateOrder {
  Dmy,  // 05/03/2024: day, month, year
  Mdy,  // 03/05/2024: month, day, year
  Ymd,  // 2024-03-05, and 24-03-05 with a two-digit year in front
};

// The order as the user reads it: "dd/mm/aaaa", "mm/dd/aaaa", "aaaa-mm-dd".
const char* DateOrderName(DateOrder order);
// "día/mes", "mes/día", "año-mes-día".
const char* DateOrderShortName(DateOrder order);

// The stored form (YYYY-MM-DD) of a date as statements write it, or none when
// the text is no date or names no day between 1900-01-01 and 9998-12-31:
// numbers separated by "/", ".", "-", blanks or "'" ("5.3.24", "05-03-2024",
// "2024/3/5"), eight digits (20240305), a month name in Spanish, English,
// German or French ("05-ene-2024", "Jan 5, 2024", "5 Jan 2024"). Blanks
// around it and a time after it ("05/03/2024 10:22", "2024-03-05T10:22:00Z")
// are allowed. Two-digit years 00–69 are 2000–2069, 70–99 are 1970–1999.
std::optional<std::string> ParseStatementDate(std::string_view text, DateOrder order);

// What one date says about the order of its numbers.
enum class DateEvidence {
  None,      // not a date in any order
  Fixed,     // reads the same in every order
  Either,    // reads both as day/month and as month/day
  DayFirst,  // only day/month: its first number is above 12
  MonthFirst,
};
DateEvidence DateOrderEvidence(std::string_view text);

// The stored form of a calendar date, or none when it is no such day in range.
std::optional<std::string> StoredDate(int year, int month, int day);
