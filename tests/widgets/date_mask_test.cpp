#include "widgets/date_mask.h"

#include <gtest/gtest.h>

namespace {

using date_mask::AcceptEdit;
using date_mask::IsDatePrefix;

TEST(DateMaskTest, PrefixesThatCanStillBecomeAValidDate) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"", true},           {"0", true},           {"3", true},           {"4", false},
      {"00", false},        {"31", true},          {"32", false},         {"31/", true},
      {"31/0", true},       {"31/04", false},      {"30/04", true},       {"31/1", true},
      {"01/13", false},     {"01/00", false},      {"29/02/", true},      {"29/02/190", true},
      {"29/02/1900", false}, {"29/02/2000", true}, {"29/02/2100", false}, {"29/02/2004", true},
      {"01/01/0", false},   {"01/01/18", false},   {"01/01/1900", true},  {"31/12/9998", true},
      {"31/12/9999", false}, {"31/12/999", true},  {"0503", false},       {"05-03", false},
      {"05/03/20071", false}, {"a", false},        {"05/03/200a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsDatePrefix(c.text, '/'), c.accepted);
  }
  EXPECT_TRUE(IsDatePrefix("05.03.2007", '.'));
  EXPECT_FALSE(IsDatePrefix("05/03/2007", '.'));
}

TEST(DateMaskTest, EditsGetTheFieldSeparatorOrAreRefused) {
  struct Case {
    const char* proposed;
    char separator;
    const char* result;  // nullptr: refused
  };
  const Case cases[] = {
      {"050", '/', "05/0"},
      {"05032007", '/', "05/03/2007"},
      {"05-03-2007", '/', "05/03/2007"},
      {"05.03.2007", '/', "05/03/2007"},
      {"05/03/2007", '.', "05.03.2007"},
      {"05/", '/', "05/"},
      {"05", '/', "05"},
      {"", '/', ""},
      {"0/", '/', nullptr},
      {"05//", '/', nullptr},
      {"30022007", '/', nullptr},
      {"2007-03-05", '/', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    const std::optional<std::string> result = AcceptEdit(c.proposed, c.separator);
    if (c.result == nullptr) {
      EXPECT_FALSE(result.has_value());
    } else {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, c.result);
    }
  }
}

TEST(DateMaskTest, SeparatorIsTheFirstNonLetterBetweenFields) {
  struct Case {
    const char* format;
    char separator;
  };
  const Case cases[] = {
      {"%d/%m/%y", '/'}, {"%d.%m.%Y", '.'}, {"%Y-%m-%d", '-'}, {"%m/%d/%y", '/'},
      {"%e %B %Y", '/'}, {"%-d.%-m.%Y", '.'}, {"%Od-%Om", '-'}, {"", '/'},
      {"%d\xE2\x80\xA4%m", '/'},  // a multi-byte separator cannot be a mask place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(date_mask::SeparatorOfDateFormat(c.format), c.separator);
  }
  EXPECT_EQ(date_mask::DateSeparatorOfLocale("es_ES.UTF-8"), '/');
  EXPECT_EQ(date_mask::DateSeparatorOfLocale("no_SUCH.locale"), '/');
}

TEST(DateMaskTest, CalendarRange) {
  EXPECT_TRUE(date_mask::IsValidDate(1, 1, 1900));
  EXPECT_FALSE(date_mask::IsValidDate(31, 12, 1899));
  EXPECT_TRUE(date_mask::IsValidDate(31, 12, 9998));
  EXPECT_FALSE(date_mask::IsValidDate(1, 1, 9999));
  EXPECT_TRUE(date_mask::IsValidDate(29, 2, 2000));
  EXPECT_FALSE(date_mask::IsValidDate(29, 2, 1900));
  EXPECT_FALSE(date_mask::IsValidDate(31, 6, 2007));
  EXPECT_FALSE(date_mask::IsValidDate(0, 6, 2007));
}

}  // namespace
