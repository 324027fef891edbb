// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The forms in which statements write their dates.
enum class DateForm {
  DdMmYyyy,  // 05/03/2024
  DdMmYy,    // 05-03-24
  YyyyMmDd,  // 2024-03-05
  DMYyyy,    // 5/3/2024 (one or two digits for day and month)
};

// Every form, in the order a guess prefers them.
inline constexpr std::array<DateForm, 4> kDateForms = {DateForm::DdMmYyyy, DateForm::YyyyMmDd, DateForm::DdMmYy,
                                                       DateForm::DMYyyy};

// The form as the user reads it: "dd/mm/aaaa", "dd-mm-aa", "aaaa-mm-dd", "d/m/aaaa".
const char* DateFormName(DateForm form);

// The stored form (YYYY-MM-DD) of a date written in `form`, or none when the
// text is not in that form or names no day between 1900-01-01 and 9998-12-31.
// Blanks around it, and a time after a blank ("05/03/2024 10:22"), are allowed.
// Two-digit years below 70 are 20yy, the others 19yy.
std::optional<std::string> ParseStatementDate(std::string_view text, DateForm form);

// The stored form of a calendar date, or none when it is no such day in range.
std::optional<std::string> StoredDate(int year, int month, int day);
