// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/search_fold.h"

#include <gtest/gtest.h>

#include "transactions/journal_row_filter.h"

namespace {

TEST(SearchFold, CaseAndAccentsAside) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Nómina", "NOMINA"},
      {"cafetería", "CAFETERIA"},
      {"CAFETERÍA", "CAFETERIA"},
      {"àáâãäå çèéêë ìíîï ñòóôõöø ùúûü ýÿ", "AAAAAA CEEEE IIII NOOOOOO UUUU YY"},
      {"ÀÁÂÃÄÅ ÇÈÉÊË ÌÍÎÏ ÑÒÓÔÕÖØ ÙÚÛÜ ÝŸ", "AAAAAA CEEEE IIII NOOOOOO UUUU YY"},
      {"šžčłőœ", "SZCLOŒ"},            // Latin Extended-A; Œ is no letter with a mark
      {"æ ß ð þ", "Æ ß Ð Þ"},           // nor are these: their own upper case
      {"Cafe\xCC\x81", "CAFE"},         // a decomposed é: the combining accent goes
      {"12,50 € -_/ “x” 中", "12,50 € -_/ “X” 中"},
      {"\xC3", "\xC3"},                 // cut sequence copied as it is
      {"a\xC3" "b", "A\xC3" "B"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SearchFolded(c.in), c.out);
    // Folding again changes nothing: a folded filter text may be folded twice.
    EXPECT_EQ(SearchFolded(SearchFolded(c.in)), c.out);
  }
}

// The listing's filter finds what the list's does: "nomina" finds "Nómina".
TEST(SearchFold, RowFilterIgnoresCaseAndAccents) {
  const JournalRow row{"2024-01-31", "Empresa", "Caja de Ahorros", "1.250,00", "Nómina enero", "7"};
  const struct {
    const char* filter;
    bool matches;
  } cases[] = {{"nomina", true}, {"NÓMINA", true}, {"caja de ahorros", true}, {"ahórros", true},
               {"nominas", false}, {"1.250", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(JournalRowFilter(c.filter).Matches(row), c.matches);
  }
}

}  // namespace
