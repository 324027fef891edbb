// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of the three steps that turn program arguments into settings.
// JoinCommandLine makes one text from the argument list, EndsWithMin looks only at the end of such
// a text, and ParseCommandLine returns the text together with the database file or an error. The
// cases share no state, so a row can be added or moved freely.
struct MinCase {
  const char* commandLine;
  bool hidden;
};

class EndsWithMinTest : public ::testing::TestWithParam<MinCase> {};

TEST_P(EndsWithMinTest, LastThreeBytesDecide) {
  // The quotes around the text make a trailing blank visible in a failure message, which is all
  // that sets "MIN " apart from "MIN".
  EXPECT_EQ(EndsWithMin(GetParam().commandLine), GetParam().hidden) << '"' << GetParam().commandLine << '"';
}

INSTANTIATE_TEST_SUITE_P(CommandLines, EndsWithMinTest,
                         ::testing::Values(MinCase{"/opt/dunro/dunro MIN", true},  //
                                           MinCase{"/opt/dunro/dunro /MIN", true},
                                           MinCase{"/opt/dunro/dunro --db /tmp/a.db MIN", true},
                                           // Byte for byte, so a glued suffix counts too.
                                           MinCase{"/opt/dunro/dunroMIN", true},  //
                                           MinCase{"MIN", true},
                                           MinCase{"/opt/dunro/dunro min", false},
                                           MinCase{"/opt/dunro/dunro Min", false},
                                           MinCase{"/opt/dunro/dunro MIN ", false},
                                           MinCase{"/opt/dunro/dunro MINI", false},
                                           MinCase{"/opt/dunro/dunro", false},  //
                                           MinCase{"MI", false}, MinCase{"N", false}, MinCase{"", false}));

// Blanks inside an argument are neither quoted nor escaped: "/tmp/my file.db" goes in as it is, so
// the joined text cannot be split back into the same arguments.
TEST(JoinCommandLineTest, JoinsWithSingleBlanksKeepingEmptyArguments) {
  const struct {
    std::vector<std::string> arguments;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"/usr/bin/dunro"}, "/usr/bin/dunro"},
      {{"/usr/bin/dunro", "MIN"}, "/usr/bin/dunro MIN"},
      {{"/usr/bin/dunro", "--db", "/tmp/my file.db", "/MIN"}, "/usr/bin/dunro --db /tmp/my file.db /MIN"},
      // An empty last argument leaves a trailing blank, so "MIN" is no longer last.
      {{"/usr/bin/dunro", "MIN", ""}, "/usr/bin/dunro MIN "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JoinCommandLine(c.arguments), c.text);
  }
}

TEST(ParseCommandLineTest, ReadsTheDatabaseFileAndKeepsTheWholeText) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> databaseFile;
    bool fails;
  } cases[] = {
      {{"/usr/bin/dunro"}, std::nullopt, false},
      {{"/usr/bin/dunro", "MIN"}, std::nullopt, false},
      {{"/usr/bin/dunro", "--db", "/tmp/x/Dunro.db"}, "/tmp/x/Dunro.db", false},
      {{"/usr/bin/dunro", "--db", "/tmp/x/Dunro.db", "MIN"}, "/tmp/x/Dunro.db", false},
      {{"/usr/bin/dunro", "--db=/tmp/y.db"}, "/tmp/y.db", false},
      // A file literally named MIN is still the file, and also ends the text in "MIN".
      {{"/usr/bin/dunro", "--db", "MIN"}, "MIN", false},
      {{"/usr/bin/dunro", "--db", "/a.db", "--db", "/b.db"}, "/b.db", false},
      {{"/usr/bin/dunro", "--db"}, std::nullopt, true},
      {{"/usr/bin/dunro", "--db", ""}, std::nullopt, true},
      {{"/usr/bin/dunro", "--db="}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const std::string text = JoinCommandLine(c.arguments);
    SCOPED_TRACE(text);
    const CommandLine parsed = ParseCommandLine(c.arguments);
    // Checked for failing rows too: a lone "--db" must give an error and still keep the text
    // "/usr/bin/dunro --db".
    EXPECT_EQ(parsed.text, text);
    EXPECT_EQ(parsed.error.empty(), !c.fails) << parsed.error;
    // In failing rows the std::nullopt only fills the column; what databaseFile holds after an
    // error is left open here.
    if (!c.fails) {
      EXPECT_EQ(parsed.databaseFile, c.databaseFile);
    }
  }
}

}  // namespace
