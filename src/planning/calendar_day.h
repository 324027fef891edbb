// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A day of the calendar, as the planning tables store it ("yyyy-mm-dd").
class CalendarDay {
 public:
  CalendarDay() = default;
  CalendarDay(int year, unsigned month, unsigned day);

  // The day of a stored "yyyy-mm-dd" text; none for any other text or a day
  // the calendar does not have (2023-02-29).
  static std::optional<CalendarDay> FromStored(std::string_view text);
  // Today in local time.
  static CalendarDay Today();

  int Year() const { return static_cast<int>(m_date.year()); }
  unsigned Month() const { return static_cast<unsigned>(m_date.month()); }
  unsigned Day() const { return static_cast<unsigned>(m_date.day()); }

  // "yyyy-mm-dd".
  std::string Stored() const;
  // "dd/mm/yyyy", the date field's form.
  std::string FieldText() const;

  CalendarDay PlusDays(long days) const;
  // The same day `months` months later, or that month's last day when it is
  // shorter (31 January + 1 month = 28 or 29 February).
  CalendarDay PlusMonths(long months, unsigned wantedDay) const;
  bool IsLastOfMonth() const;
  unsigned DaysInMonth() const;

  auto operator<=>(const CalendarDay& other) const {
    return std::chrono::sys_days(m_date) <=> std::chrono::sys_days(other.m_date);
  }
  bool operator==(const CalendarDay& other) const { return m_date == other.m_date; }

 private:
  explicit CalendarDay(std::chrono::year_month_day date) : m_date(date) {}
  std::chrono::year_month_day m_date{std::chrono::year(2000), std::chrono::month(1), std::chrono::day(1)};
};
