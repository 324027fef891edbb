// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "transactions/upper_case.h"

namespace {

TEST(UpperCase, LettersAWindowsFileCanHoldAreRaised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The last input is split into two literals because "\xC3b" would be read as one hex escape, b
  // being a hex digit.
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

}  // namespace
