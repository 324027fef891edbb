// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/calendar_day.h"

#include <cstdio>
#include <ctime>

using namespace std::chrono;

CalendarDay::CalendarDay(int y, unsigned m, unsigned d) : m_date(year(y), month(m), day(d)) {}

std::optional<CalendarDay> CalendarDay::FromStored(std::string_view text) {
  // The length is tested first, so that the fixed positions read here and below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i)
    for (size_t k = starts[i]; k < starts[i] + lengths[i]; ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (text[k] - '0');
    }
  // A text such as 2023-02-30 or 2023-13-01 passes the digit checks and is turned away only by
  // ok().
  const year_month_day date{year(parts[0]), month(static_cast<unsigned>(parts[1])), day(static_cast<unsigned>(parts[2]))};
  if (!date.ok()) return std::nullopt;
  return CalendarDay(date);
}

CalendarDay CalendarDay::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: March 2024 arrives as 124 and 2.
  return CalendarDay(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

std::string CalendarDay::Stored() const {
  char buffer[16];
  // The remainder drops digits of the year beyond the fourth, so the buffer cannot cut the text
  // short.
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", Year() % 10000, Month(), Day());
  return buffer;
}

std::string CalendarDay::FieldText() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", Day(), Month(), Year() % 10000);
  return buffer;
}

// Goes through a plain count of days, which carries over month ends: 2024-02-28 plus 2 is
// 2024-03-01.
CalendarDay CalendarDay::PlusDays(long days) const { return CalendarDay(year_month_day(sys_days(m_date) + std::chrono::days(days))); }

unsigned CalendarDay::DaysInMonth() const {
  return static_cast<unsigned>(year_month_day_last(m_date.year(), month_day_last(m_date.month())).day());
}

bool CalendarDay::IsLastOfMonth() const { return Day() == DaysInMonth(); }

CalendarDay CalendarDay::PlusMonths(long count, unsigned wantedDay) const {
  // A year and month without a day can be added to freely: November 2024 plus 3 is February 2025,
  // and no missing day can arise midway.
  const year_month target = year_month(m_date.year(), m_date.month()) + months(count);
  const unsigned last = static_cast<unsigned>(year_month_day_last(target.year(), month_day_last(target.month())).day());
  // The day comes from the caller, not from this date, so one lost to a short month can return:
  // wanting 30, February gives 28 and March 30 again.
  return CalendarDay(year_month_day(target.year(), target.month(), day(wantedDay < last ? wantedDay : last)));
}
