// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/information_request.h"

#include <gtest/gtest.h>

namespace {

TEST(InformationRequestTest, HelpAndVersionEndTheProgramBeforeItOpensAnything) {
  const struct {
    std::vector<std::string> arguments;
    const char* printedStart;  // nullptr: the program starts as usual
  } cases[] = {
      {{"/usr/bin/dunro"}, nullptr},
      {{"/usr/bin/dunro", "MIN"}, nullptr},
      {{"/usr/bin/dunro", "--help"}, "Uso: dunro "},
      {{"/usr/bin/dunro", "-h"}, "Uso: dunro "},
      {{"/usr/bin/dunro", "--version"}, "dunro 0"},
      {{"/usr/bin/dunro", "--db", "/tmp/a.db", "--version", "MIN"}, "dunro 0"},
      // A data file may be called "--help"; it is opened, not explained.
      {{"/usr/bin/dunro", "--db", "--help"}, nullptr},
      {{"/usr/bin/dunro", "--db", "--version", "--help"}, "Uso: dunro "},
      // Only the program's own options, whole.
      {{"/usr/bin/dunro", "--helpme"}, nullptr},
      {{"/usr/bin/dunro", "-version"}, nullptr},
      {{"--help"}, nullptr},  // the program path is never an option
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + ' ';
    SCOPED_TRACE(line);
    const std::optional<std::string> printed = InformationRequest(c.arguments);
    if (c.printedStart == nullptr) {
      EXPECT_FALSE(printed.has_value());
    } else {
      ASSERT_TRUE(printed.has_value());
      EXPECT_TRUE(printed->starts_with(c.printedStart)) << *printed;
      EXPECT_TRUE(printed->ends_with("\n"));
    }
  }
}

TEST(InformationRequestTest, TheVersionIsTheBuildsVersion) {
  const std::optional<std::string> printed = InformationRequest({"dunro", "--version"});
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(*printed, "dunro " DUNRO_TEST_VERSION "\n");
}

}  // namespace
