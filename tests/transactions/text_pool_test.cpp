// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/text_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "transactions/search_fold.h"

namespace {

// Enough texts for the table to grow many times: each keeps its number and
// text, and asking again never adds it twice.
TEST(TextPool, EachTextIsKeptOnceThroughGrowth) {
  TextPool pool;
  EXPECT_EQ(pool.Intern(""), 0u);
  std::vector<std::uint32_t> numbers;
  for (int i = 0; i < 20000; ++i) numbers.push_back(pool.Intern("Compra " + std::to_string(i)));
  EXPECT_EQ(pool.size(), 20001u);
  for (int i = 0; i < 20000; i += 997) {
    const std::string text = "Compra " + std::to_string(i);
    EXPECT_EQ(pool.View(numbers[static_cast<std::size_t>(i)]), text);
    EXPECT_EQ(pool.Intern(text), numbers[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(pool.size(), 20001u);
  // Texts that differ only in case or accents are distinct texts.
  EXPECT_NE(pool.Intern("Nómina"), pool.Intern("nomina"));
}

// The filter's view: folded, each text on its own, a text longer than a block.
TEST(TextPool, FindsTheTextsThatContainAFoldedNeedle) {
  TextPool pool;
  const std::uint32_t nomina = pool.Intern("Nómina de marzo");
  const std::uint32_t cafe = pool.Intern("CAFÉ");
  const std::uint32_t longText = pool.Intern(std::string(5 << 20, 'x') + "fin");
  const std::uint32_t next = pool.Intern("arzoCAF");
  struct Case {
    const char* needle;
    std::vector<std::uint32_t> found;
  };
  const std::vector<Case> cases = {
      {"nomina", {nomina}},
      {"cafe", {cafe}},
      {"marzocafe", {}},  // never across two texts
      {"xfin", {longText}},
      {"arzo", {nomina, next}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    std::vector<std::uint8_t> marks;
    ASSERT_TRUE(pool.MarkContaining(SearchFolded(c.needle), marks, nullptr));
    std::vector<std::uint32_t> found;
    for (std::uint32_t r = 0; r < marks.size(); ++r)
      if (marks[r] != 0) found.push_back(r);
    EXPECT_EQ(found, c.found);
    for (const std::uint32_t r : c.found) EXPECT_TRUE(pool.Contains(r, SearchFolded(c.needle)));
  }
  EXPECT_EQ(pool.View(longText).size(), (5u << 20) + 3);
}

}  // namespace
