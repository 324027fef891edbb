// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/date_mask.h"

#include <gtest/gtest.h>

namespace {

using date_mask::DateState;

// The separators of the five locales the fields are tried under.
const char* const kLocales[] = {"es_ES.UTF-8", "en_US.UTF-8", "C.UTF-8", "de_CH.UTF-8", "fr_FR.UTF-8"};

// Tables write dates with '/', and this turns them into the form a locale uses, so one table
// serves them all: "05/03/2007" becomes "05.03.2007" under de_CH. The text is taken by value, so
// the caller's stays unchanged.
std::string WithSeparator(std::string text, char separator) {
  for (char& c : text)
    if (c == '/') c = separator;
  return text;
}

// A partial text is Impossible as soon as no further digit can make it a date. "31/04" fails
// before any year is typed, and "01/01/18" fails because years begin at 1900, while "29/02/190"
// may still become 29/02/1904.
TEST(DateMaskTest, ClassifiesWhatTheFieldHolds) {
  struct Case {
    const char* text;
    DateState state;
  };
  const Case cases[] = {
      {"", DateState::Empty},
      {"0", DateState::Incomplete},
      {"4", DateState::Incomplete},  // 04 with its zero
      {"00", DateState::Impossible},
      {"31", DateState::Incomplete},
      {"32", DateState::Impossible},
      {"31/0", DateState::Incomplete},
      {"31/04", DateState::Impossible},
      {"30/04", DateState::Incomplete},
      {"01/13", DateState::Impossible},
      {"01/00", DateState::Impossible},
      {"29/02/190", DateState::Incomplete},  // 1904 is a leap year
      {"29/02/1900", DateState::Impossible},
      {"29/02/2000", DateState::Complete},
      {"29/02/2100", DateState::Impossible},
      {"29/02/2023", DateState::Impossible},
      {"01/01/0", DateState::Impossible},
      {"01/01/18", DateState::Impossible},
      {"01/01/1900", DateState::Complete},
      {"31/12/9998", DateState::Complete},
      {"31/12/9999", DateState::Impossible},
      // What edits in place leave behind.
      {"5/03/2024", DateState::Incomplete},
      {"/03/2024", DateState::Incomplete},
      {"05//2024", DateState::Incomplete},
      {"05/3/2024", DateState::Incomplete},
      // Texts the field never holds.
      {"0503", DateState::Impossible},
      {"05/03/20071", DateState::Impossible},
      {"a", DateState::Impossible},
  };
  for (const char* locale : kLocales) {
    // Of the five locales only de_CH gives '.', the others '/'. It is the one that would reveal a
    // slash fixed in the code.
    const char separator = date_mask::DateSeparatorOfLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " under " + locale);
      EXPECT_EQ(date_mask::Classify(WithSeparator(c.text, separator), separator), c.state);
    }
  }
  EXPECT_EQ(date_mask::Classify("05-03-2007", '/'), DateState::Impossible);  // not the field's separator
}

// A text given or pasted is put into the field's form, or refused.
TEST(DateMaskTest, NormalizeGivesTheFieldsFormOrRefuses) {
  struct Case {
    const char* text;
    const char* result;  // nullptr: refused
  };
  // Bare digits are split as two, two and four, so "050" gives "05/0", and one-digit days and
  // months get their zero. Four leading digits before a separator mean year first, and the parts
  // are then turned round.
  const Case cases[] = {
      {"050", "05/0"},
      {"05032007", "05/03/2007"},
      {"05-03-2007", "05/03/2007"},
      {"05.03.2007", "05/03/2007"},
      {"05 03 2007", "05/03/2007"},
      {"1/3/2024", "01/03/2024"},
      {"1.3.2024", "01/03/2024"},
      {"05/", "05/"},
      {"05", "05"},
      {"", ""},
      {"05//", nullptr},
      {"/05", nullptr},
      {"30022007", "30/02/2007"},  // held, and marked: it names no day
      {"2007-03-05", "05/03/2007"},  // year first, as files write it
      {"2026-1-3", "03/01/2026"},
      {"2023-02-29", nullptr},       // year first only as a real day
      {"2007-03-", nullptr},
      {"050320071", nullptr},
      {"05/03/2007/", nullptr},
      {"5a", nullptr},
  };
  for (const char* locale : kLocales) {
    const char separator = date_mask::DateSeparatorOfLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " under " + locale);
      // The text goes in as written, without WithSeparator: under de_CH even "05/03/2007" carries
      // a foreign separator and must come out as "05.03.2007".
      const std::optional<std::string> result = date_mask::Normalize(c.text, separator);
      // A null result means refusal and differs from "": an empty text is accepted and stays
      // empty.
      if (c.result == nullptr) {
        // The streamed value is evaluated only when the check fails, which is just when the
        // optional holds something to print.
        EXPECT_FALSE(result.has_value()) << *result;
      } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, WithSeparator(c.result, separator));
      }
    }
  }
}

// Keys on a field. The start text marks the cursor with '|' or the selection
// with '[' ']'; keys are digits, separators ("/-. "), '<' for Backspace and
// '>' for Delete. A refused key changes nothing.
std::string Press(const std::string& start, const std::string& keys, char separator) {
  std::string text;
  size_t from = 0;
  size_t to = 0;
  for (const char c : start) {
    if (c == '|' || c == '[') {
      // Both ends are set, so '|' leaves an empty selection; a later ']' moves only the second.
      // "0[5/0]3/2024" gives the text "05/03/2024" with a selection from 1 to 4. The marks are
      // never added to the text, so offsets count its own characters.
      from = to = text.size();
    } else if (c == ']') {
      to = text.size();
    } else {
      text += c == '/' ? separator : c;
    }
  }
  // Each key works on what the one before it left. Five Backspaces on "05/03/2024|" take the four
  // digits of the year and then the separator left trailing, which gives "05/03|".
  for (const char key : keys) {
    std::optional<date_mask::DateEdit> edit;
    if (key == '<' || key == '>') {
      // The fourth argument chooses the direction: true erases forward as Delete does, false
      // backward as Backspace does.
      edit = date_mask::Erase(text, from, to, key == '>', separator);
    } else if (key >= '0' && key <= '9') {
      edit = date_mask::TypeDigit(text, from, to, key, separator);
    } else {
      // The key itself is not passed on, so '-', '.', ' ' and '/' all act alike and the field's
      // own separator is what gets written.
      edit = date_mask::TypeSeparator(text, from, to, separator);
    }
    // An empty edit is a refusal: text, cursor and selection stay as they were for the next key.
    if (edit) {
      text = edit->text;
      // An accepted edit leaves no selection, so both ends go to the new cursor.
      from = to = edit->cursor;
    }
  }
  return text.substr(0, from) + "|" + text.substr(from);
}

TEST(DateMaskTest, EditsInPlace) {
  struct Case {
    const char* what;
    const char* start;
    const char* keys;
    const char* result;
  };
  // A digit overwrites in a full part but is inserted in a short one: "1" turns "|05" into "1|5",
  // while "0" turns "05/|3" into "05/0|3". Erasing at a separator with a part behind it only moves
  // the cursor past it, so the parts never run together; a trailing separator is removed.
  const Case cases[] = {
      {"typed through", "|", "05032024", "05/03/2024|"},
      {"one-digit day and month padded", "|", "1/3/2024", "01/03/2024|"},
      {"any separator key", "|", "1-3.2024", "01/03/2024|"},
      {"a selection overwritten", "[22]/03/2024", "05", "05|/03/2024"},
      {"a selection across a separator", "0[5/0]3/2024", "4", "04|/3/2024"},
      {"a digit overwrites in a full part", "|05/03/2024", "1", "1|5/03/2024"},
      {"at the end of a full part into the next", "05|/03/2024", "1", "05/1|3/2024"},
      {"nothing after a full year", "05/03/2024|", "1", "05/03/2024|"},
      {"a digit fills a short part", "05/|3/2024", "0", "05/0|3/2024"},
      {"backspace inside", "05/0|3/2024", "<", "05/|3/2024"},
      {"backspace passes a separator", "05/|03/2024", "<", "05|/03/2024"},
      {"delete inside", "05/|03/2024", ">", "05/|3/2024"},
      {"delete passes a separator", "05|/03/2024", ">", "05/|03/2024"},
      {"backspace from the end", "05/03/2024|", "<<<<<", "05/03|"},
      {"a trailing separator goes", "05/|", "<", "05|"},
      {"all selected and deleted", "[05/03/2024]", "<", "|"},
      {"the end selected and deleted", "05/[03/2024]", ">", "05|"},
      {"separator after a full part moves on", "05|/03/2024", "/", "05/|03/2024"},
      {"separator inside a part refused", "0|5", "/", "0|5"},
      {"separator in the year refused", "05/03/20|", "/", "05/03/20|"},
      {"separator at the start refused", "|", "/", "|"},
      {"a month mended", "05/[03]/2024", "12", "05/12|/2024"},
  };
  for (const char* locale : kLocales) {
    const char separator = date_mask::DateSeparatorOfLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " under " + locale);
      EXPECT_EQ(Press(c.start, c.keys, separator), WithSeparator(c.result, separator));
    }
  }
}

TEST(DateMaskTest, CompleteDatesNameARealDayWithAnySeparator) {
  struct Case {
    const char* text;
    bool complete;
  };
  // IsCompleteDate is given no separator and takes even the two-byte middle dot, but it still
  // wants two digits for day and month and a day that exists in the range. The literals around the
  // dot are split so that the hex escapes do not swallow the digits after them.
  const Case cases[] = {
      {"05/03/2007", true},  {"05-03-2007", true},  {"05\xC2\xB7" "03\xC2\xB7" "2007", true},
      {"31/04/2024", false}, {"5/03/2024", false},  {"05/03/20071", false},
      {"", false},           {"aa/bb/cccc", false}, {"05/03/1899", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(date_mask::IsCompleteDate(c.text), c.complete);
  }
}

TEST(DateMaskTest, SeparatorIsTheFirstNonLetterBetweenFields) {
  struct Case {
    const char* format;
    char separator;
  };
  // Flags and modifiers belong to their field: the '-' in "%-d" and the 'O' in "%Od" are skipped,
  // and the separator is what follows the field. A space, an empty format or a multi-byte sign
  // falls back to '/'.
  const Case cases[] = {
      {"%d/%m/%y", '/'}, {"%d.%m.%Y", '.'}, {"%Y-%m-%d", '-'}, {"%m/%d/%y", '/'},
      {"%e %B %Y", '/'}, {"%-d.%-m.%Y", '.'}, {"%Od-%Om", '-'}, {"", '/'},
      {"%d\xE2\x80\xA4%m", '/'},  // a multi-byte separator cannot be a mask place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(date_mask::SeparatorOfDateFormat(c.format), c.separator);
  }
  // Paired with kLocales by index, so both lists must keep the same order and length.
  const char expected[] = {'/', '/', '/', '.', '/'};  // es_ES, en_US, C, de_CH, fr_FR
  for (size_t i = 0; i < std::size(kLocales); ++i) EXPECT_EQ(date_mask::DateSeparatorOfLocale(kLocales[i]), expected[i]);
  EXPECT_EQ(date_mask::DateSeparatorOfLocale("no_SUCH.locale"), '/');
}

// Arguments are day, month and year. The range runs from 1 January 1900 to 31 December 9998, both
// included. 2000 is a leap year because 400 divides it; 1900 is not.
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
