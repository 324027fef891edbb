// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/remark_index.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Remarks(const std::vector<const RemarkUse*>& uses) {
  std::vector<std::string> remarks;
  for (const RemarkUse* use : uses) remarks.push_back(use->remark);
  return remarks;
}

TEST(RemarkIndexTest, SuggestsRemarksByTheirStartMostRecentFirst) {
  RemarkIndex index;
  index.Add("Nómina enero", "2024-01-31", 1, 9, 2, 1500.0);
  index.Add("Cafetería", "2024-02-03", 2, 2, 5, 3.2);
  index.Add("nomina febrero", "2024-02-29", 3, 9, 2, 1510.0);
  index.Add("CAFETERÍA", "2024-01-10", 4, 2, 5, 2.9);
  index.Add("Cafetería", "2024-01-01", 5, 2, 6, 9.9);  // an older use of the same remark
  index.Add("Cine", "2024-02-03", 6, 2, 7, 8.0);
  index.Add("", "2024-03-01", 7, 2, 7, 8.0);
  index.Finish();
  const struct {
    const char* typed;
    std::size_t limit;
    std::vector<std::string> expected;
  } cases[] = {
      {"nom", 10, {"nomina febrero", "Nómina enero"}},
      {"NÓMINA E", 10, {"Nómina enero"}},
      {"cafeteria", 10, {"Cafetería", "CAFETERÍA"}},
      {"c", 10, {"Cine", "Cafetería", "CAFETERÍA"}},  // same date: the higher ID first
      {"c", 1, {"Cine"}},
      {"enero", 10, {}},  // at the start only
      {"", 10, {}},
      {"x", 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Remarks(index.Suggest(c.typed, c.limit)), c.expected);
  }
  // The latest use gives the other fields.
  const RemarkUse* cafe = index.Latest("Cafetería");
  ASSERT_NE(cafe, nullptr);
  EXPECT_EQ(cafe->id, 2);
  EXPECT_EQ(cafe->to, 5);
  EXPECT_DOUBLE_EQ(cafe->amount, 3.2);
  EXPECT_EQ(index.Latest("cafetería"), nullptr);  // exactly that remark
  EXPECT_EQ(index.size(), 5u);

  // A transaction saved afterwards is offered at once, in its place.
  index.Put("Cine de verano", "2024-07-01", 8, 2, 7, 12.0);
  index.Put("Cafetería", "2024-03-01", 9, 3, 5, 4.1);
  EXPECT_EQ(Remarks(index.Suggest("ci", 10)), (std::vector<std::string>{"Cine de verano", "Cine"}));
  EXPECT_EQ(Remarks(index.Suggest("c", 2)), (std::vector<std::string>{"Cine de verano", "Cafetería"}));
  EXPECT_EQ(index.Latest("Cafetería")->id, 9);
}

}  // namespace
