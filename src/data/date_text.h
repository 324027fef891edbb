// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Date forms: the date field's "DD/MM/YYYY" (any separator), the stored
// "YYYY-MM-DD" of ID_DATE, and the fill form "DD-MM-YYYY". The conversions take
// the pieces by position and never look at the separators; a piece past the end
// of the text is cut to what is there.

// "05/03/2007" -> "2007-03-05"; the empty text stays empty.
std::string ToStoredDate(std::string_view fieldDate);

// "2007-03-05" -> "05-03-2007"; the empty text stays empty.
std::string ToFieldDate(std::string_view storedDate);

// Today's date as "DD/MM/YYYY" in local time.
std::string TodayText();

// The same for a given calendar date.
std::string FieldDateText(int day, int month, int year);
