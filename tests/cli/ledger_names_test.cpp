// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "hledger_shell.h"
#include "support/temp_dir.h"

namespace {

// Checks how names from the data become account names, commodities and dates in a ledger journal.
// kSegments pairs raw names with the segment LedgerSegment must give; one test compares them
// directly, and the last writes them into a journal and has hledger list the accounts. A segment
// must therefore suit both the table and hledger's own parser.
struct SegmentCase {
  const char* name;
  const char* segment;
};

// Names whose characters would end, split or comment out an account name.
const SegmentCase kSegments[] = {
    {"Caja: chica", "Caja_ chica"},
    {"a:b:c", "a_b_c"},
    {"dos  blancos", "dos blancos"},
    {"tab\tulador", "tab ulador"},
    {"línea\r\nnueva", "línea nueva"},
    {"no\u00A0 separable", "no separable"},  // hledger counts U+00A0 as a blank
    {"  al borde  ", "al borde"},
    {";comentario", "_comentario"},
    {"punto; y coma", "punto; y coma"},
    {"", "sin nombre"},
    {" \t ", "sin nombre"},
    {"(virtual) [y más]", "(virtual) [y más]"},
};

TEST(LedgerNamesTest, SegmentsKeepOneAccountPerName) {
  for (const SegmentCase& c : kSegments) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LedgerSegment(c.name), c.segment);
  }
}

TEST(LedgerNamesTest, CommoditiesAreQuotedUnlessPlainLetters) {
  // Letters and € stand bare, while a digit, a blank or $ brings quotes. An inner double quote
  // would end the quoted symbol, so it turns into an apostrophe, and an empty abbreviation becomes
  // XXX.
  const struct {
    const char* abbreviation;
    const char* commodity;
  } cases[] = {
      {"EUR", "EUR"},         {"€", "€"},           {"US$", "\"US$\""}, {"R2", "\"R2\""},
      {"U S", "\"U S\""},     {"a\"b", "\"a'b\""},  {"", "XXX"},        {"m\u00A0n", "\"m\u00A0n\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.abbreviation);
    EXPECT_EQ(LedgerCommodity(c.abbreviation), c.commodity);
  }
}

TEST(LedgerNamesTest, OnlyRealDaysAreValidStoredDates) {
  const struct {
    const char* date;
    bool valid;
  } cases[] = {
      {"2024-02-29", true}, {"2023-02-29", false}, {"2024-13-01", false}, {"2024-1-05", false},
      {"2024/01/05", false}, {"", false},          {"05-01-2024", false}, {"1899-12-31", false},
  };
  // 1899-12-31 is a real day but refused, so the check has a lower limit besides the calendar and
  // the zero-padded form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(IsValidStoredDate(c.date), c.valid);
  }
}

// Every escaped name, under every top-level group, reads back as itself.
TEST(LedgerNamesTest, HledgerReadsEverySegmentBackUnchanged) {
  if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
  TempDir dir;
  const std::string journal = dir.file("names.journal");
  std::string expected;
  {
    // The block closes the stream, which flushes the journal before hledger reads it.
    std::ofstream out(journal);
    int day = 1;
    for (const SegmentCase& c : kSegments) {
      const std::string account = "activos:" + LedgerSegment(c.name);
      // Two blanks end an account name in a journal, which is why "dos  blancos" must lose one.
      out << "2024-01-" << (day < 10 ? "0" : "") << day << " x\n    " << account << "  1.00 "
          << LedgerCommodity("US$") << "\n    gastos:otra  -1.00 " << LedgerCommodity("US$") << "\n\n";
      expected += account + "\n";
      ++day;
    }
  }
  std::string output;
  ASSERT_EQ(Shell(Hledger(journal, "accounts activos"), output), 0) << output;
  // hledger sorts its list; the table's segments are already distinct.
  std::string sorted;
  {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = expected.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(expected.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    // Both "" and " \t " become "sin nombre", and hledger lists an account once, so twelve rows
    // give eleven lines.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const std::string& line : lines) sorted += line + "\n";
  }
  EXPECT_EQ(output, sorted);
}

}  // namespace
