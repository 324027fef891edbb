/*
 * Checks how UTF-8 text is raised to capitals and which journal rows a filter text hides.
 * HiddenRows returns one flag for each row, true when the row is hidden. The parameterised test
 * runs each filter text over the same five rows and compares the indices left visible, while the
 * edit tests change the rows and check that the flags still follow their positions.
 */
#include <gtest/gtest.h>

#include "transactions/journal_filter.h"
#include "transactions/upper_case.h"

namespace {

TEST(UpperCase, LettersAWindowsFileCanHoldAreRaised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A capital may need other lead bytes than its small letter: "ÿ" is C3 BF and "Ÿ" is C5 B8. The
  // last literals are split because the "b" would otherwise be read as one more hex digit of the
  // escape.
  const Case cases[] = {
      {"abc xyz", "ABC XYZ"},
      {"áéíóúñü", "ÁÉÍÓÚÑÜ"},
      {"àâãäåæçèêëìîïðòôõöøùûýþ", "ÀÂÃÄÅÆÇÈÊËÌÎÏÐÒÔÕÖØÙÛÝÞ"},
      {"ÿ", "Ÿ"},
      {"šœž", "ŠŒŽ"},
      {"ąćęłńśźż", "ĄĆĘŁŃŚŹŻ"},
      {"÷ ß µ ı ĸ ſ", "÷ ß µ ı ĸ ſ"},  // no capital in the same form
      {"ÁÉ 12,50 -_/", "ÁÉ 12,50 -_/"},
      {"€ “x” 中", "€ “X” 中"},
      {"\xC3", "\xC3"},          // cut sequence copied as it is
      {"a\xC3" "b", "A\xC3" "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(UpperCaseUtf8(c.in), c.out);
  }
}

// The rows a filter text leaves visible.
struct FilterCase {
  const char* filter;
  std::vector<int> visible;
};

class JournalFilterTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  // The last text of each row is its ID, and the amounts carry leading blanks.
  static std::vector<JournalRow> Rows() {
    return {
        {"2007-03-05", "Caja", "Banco", "   10,00", "pago ABC", "1"},
        {"2007-04-01", "Caja", "Supermercado", "   20,00", "compra 2007-03", "2"},
        {"2008-01-01", "Abc S.A.", "Caja", "    5,00", "", "12"},
        {"2008-02-01", "Señora María", "Élite Ñandú", " 1.234,50", "Café", "3"},
        {"2008-02-02", "Caja", "Banco", "   99,00", "línea\nsegunda", "412"},
    };
  }
};

TEST_P(JournalFilterTest, ShowsRowsWithTheTextInAnyColumn) {
  JournalFilter filter;
  filter.Assign(Rows());
  const std::vector<bool> hidden = filter.HiddenRows(GetParam().filter);
  ASSERT_EQ(hidden.size(), 5u);
  std::vector<int> visible;
  // Turns the flags into indices: for "12" rows 0, 1 and 3 are hidden, which leaves {2, 4}.
  for (size_t i = 0; i < hidden.size(); ++i)
    if (!hidden[i]) visible.push_back(static_cast<int>(i));
  EXPECT_EQ(visible, GetParam().visible);
}

// Letter case does not count on either side, so "a\nS" finds "línea\nsegunda" in row 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalFilterTest,
    ::testing::Values(FilterCase{"", {0, 1, 2, 3, 4}},
                      FilterCase{"2007-03", {0, 1}},           // the date, and a remark that holds it
                      FilterCase{"abc", {0, 2}},               // "ABC" and "Abc"
                      FilterCase{"12", {2, 4}},                // only in the hidden ID column
                      FilterCase{"1.234", {3}},                // amount text with separators
                      FilterCase{"élite", {3}}, FilterCase{"ÉLITE", {3}}, FilterCase{"ñandú", {3}},
                      FilterCase{"café", {3}}, FilterCase{"maría", {3}},
                      FilterCase{"cajabanco", {}},             // never across two columns
                      FilterCase{"a\nS", {4}},                 // a line break in the remark
                      FilterCase{"zzz", {}}));

TEST(JournalFilterEdit, ReplaceAndRemoveKeepRowsAligned) {
  JournalFilter filter;
  filter.Append(JournalRow{"2020-01-01", "A", "B", "1,00", "uno", "1"});
  filter.Append(JournalRow{"2020-01-02", "A", "B", "2,00", "dos", "2"});
  filter.Append(JournalRow{"2020-01-03", "A", "B", "3,00", "tres", "3"});
  filter.Replace(1, JournalFilter::TextsOf(JournalRow{"2020-01-02", "A", "B", "2,00", "cambiado", "2"}));
  // The replaced text must be gone: "dos" no longer matches any row.
  EXPECT_EQ(filter.HiddenRows("dos"), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(filter.HiddenRows("CAMBIADO"), (std::vector<bool>{true, false, true}));
  filter.Remove(0);
  ASSERT_EQ(filter.size(), 2u);
  // Removing row 0 moves the others up by one, so "tres" is now row 1 and the changed row is row
  // 0.
  EXPECT_EQ(filter.HiddenRows("tres"), (std::vector<bool>{true, false}));
  EXPECT_TRUE(filter.Matches(0, "cambi"));
  filter.Remove(5);  // out of range: nothing
  EXPECT_EQ(filter.size(), 2u);
}

TEST(JournalFilterEdit, FilterTextWithNulMatchesNothing) {
  JournalFilter filter;
  filter.Append(JournalRow{"2020-01-01", "A", "B", "1,00", "uno", "1"});
  // The length is given because a plain literal would end at the null and leave "A", which the row
  // does contain.
  EXPECT_EQ(filter.HiddenRows(std::string_view("A\0B", 3)), std::vector<bool>{true});
}

}  // namespace
