// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/date_text.h"

namespace {

struct DateCase {
  const char* input;
  const char* output;
};

// Pieces are taken by position whatever the separators are; pieces past the end
// are cut to what is there, and only the empty text is left alone.
constexpr DateCase kToStoredCases[] = {
    {"05/03/2007", "2007-03-05"},
    {"05-03-2007", "2007-03-05"},
    {"05.03.2007", "2007-03-05"},
    {"31/12/9998", "9998-12-31"},
    {"", ""},
    {"          ", "    -  -  "},
    {"05/03", "5/03-03-05"},
    {"05/0", "05/0-0-05"},
    {"5/3", "5/3--5/"},
    {"0", "0--0"},
};

TEST(DateTextTest, ToStoredDate) {
  for (const DateCase& c : kToStoredCases) {
    SCOPED_TRACE(std::string("\"") + c.input + "\"");
    EXPECT_EQ(ToStoredDate(c.input), c.output);
  }
}

constexpr DateCase kToFieldCases[] = {
    {"2007-03-05", "05-03-2007"},
    {"2024-03-05", "05-03-2024"},
    {"1900-01-01", "01-01-1900"},
    {"", ""},
    {"          ", "  -  -    "},
    {"2007-03", "03-03-2007"},
    {"2007-0", "-0-0-2007"},
    {"2007", "07--2007"},
    {"7", "7--7"},
};

TEST(DateTextTest, ToFieldDate) {
  for (const DateCase& c : kToFieldCases) {
    SCOPED_TRACE(std::string("\"") + c.input + "\"");
    EXPECT_EQ(ToFieldDate(c.input), c.output);
  }
}

TEST(DateTextTest, EveryStoredDateSurvivesTheFillFormAndBack) {
  using namespace std::chrono;
  for (const int year : {1900, 2000, 2024, 9998}) {
    for (sys_days day = sys_days(year_month_day(std::chrono::year(year), January, 1d));
         day < sys_days(year_month_day(std::chrono::year(year + 1), January, 1d)); day += days(1)) {
      const year_month_day ymd(day);
      char stored[16];
      std::snprintf(stored, sizeof stored, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
      ASSERT_EQ(ToStoredDate(ToFieldDate(stored)), stored);
    }
  }
}

TEST(DateTextTest, FieldDateTextPadsDayAndMonth) {
  struct Case {
    int day, month, year;
    const char* text;
  };
  for (const Case& c : {Case{5, 3, 2007, "05/03/2007"}, Case{31, 12, 9998, "31/12/9998"},
                        Case{1, 1, 1900, "01/01/1900"}, Case{12, 11, 2023, "12/11/2023"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldDateText(c.day, c.month, c.year), c.text);
  }
}

// Runs with TZ set to a fixed offset and puts the old zone back afterwards.
class TimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    m_had = tz != nullptr;
    if (m_had) m_saved = tz;
  }
  void TearDown() override {
    if (m_had) {
      setenv("TZ", m_saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void Use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  // The date-field text of the moment `now` shifted by `offsetHours` from UTC.
  static std::string ShiftedDate(std::time_t now, int offsetHours) {
    const std::time_t shifted = now + offsetHours * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return FieldDateText(parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  }

 private:
  bool m_had = false;
  std::string m_saved;
};

// UTC+14 and UTC-12 are 26 hours apart, so their calendar dates always differ:
// at least one of them is not the UTC date, whatever the hour of the run.
TEST_F(TimeZone, TodayTextIsTheLocalDate) {
  struct Case {
    const char* tz;  // POSIX form: the sign is the opposite of the offset
    int offsetHours;
  };
  for (const Case& c : {Case{"XST-14", 14}, Case{"YST12", -12}, Case{"UTC0", 0}}) {
    SCOPED_TRACE(c.tz);
    Use(c.tz);
    const std::time_t before = std::time(nullptr);
    const std::string today = TodayText();
    const std::time_t after = std::time(nullptr);
    // A midnight between the two readings makes either date right.
    const std::string early = ShiftedDate(before, c.offsetHours);
    const std::string late = ShiftedDate(after, c.offsetHours);
    EXPECT_TRUE(today == early || today == late) << today << " vs " << early;
  }
}

TEST_F(TimeZone, TodayTextMatchesLocaltime) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char expected[16];
  std::strftime(expected, sizeof expected, "%d/%m/%Y", &local);
  const std::string today = TodayText();
  ASSERT_EQ(today.size(), 10u);
  if (today != expected) {
    // Only a midnight in between may make them differ.
    const std::time_t later = std::time(nullptr);
    localtime_r(&later, &local);
    std::strftime(expected, sizeof expected, "%d/%m/%Y", &local);
  }
  EXPECT_EQ(today, expected);
}

}  // namespace
