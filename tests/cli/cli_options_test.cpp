// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli_fixture.h"

namespace {

// Runs command lines against a small book and checks the status they end with and what they write.
// SetUp fills the book; Run then leaves the text of a command in the fixture's out and err, while
// the empty command line goes straight to RunCli. The tests of dates and of the option table call
// CliDate and the tables without running a command, so a failure there points at parsing or at the
// tables.
class CliOptionsTest : public CliFixture {
 protected:
  void SetUp() override {
    // The stats and journal cases rest on this one transaction: 10 out of Sueldo (2) into Caja (1)
    // on 2024-01-05. Caja alone therefore shows Hacia 10.00, and a range from 2024-01-06 leaves
    // only the header.
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (0, 1, 'Caja', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-01-05', 2, 1, 10, 'x')"});
  }
};

// Each command line (after --db) with the status it ends with and the start of
// what it writes to standard error, or to standard output when it succeeds.
TEST_F(CliOptionsTest, CommandLinesEndWithTheirStatusAndMessage) {
  // Some rows fix an order of precedence: --filter takes the next word as its value even if it
  // looks like an option, and an unknown option is refused even after --help. 5/1/2024 is read day
  // first, and both limits of a range count.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* start;
  } cases[] = {
      {{"stats", "--bogus"}, kCliError, "dunro-cli: opción desconocida: --bogus\n"},
      {{"--bogus", "stats"}, kCliError, "dunro-cli: opción desconocida: --bogus\n"},
      {{"stats", "--bogus=1"}, kCliError, "dunro-cli: opción desconocida: --bogus\n"},
      {{"stats", "-x"}, kCliError, "dunro-cli: opción desconocida: -x\n"},
      {{"journal", "--from", "2024-01-01"}, kCliError, "dunro-cli: opción desconocida: --from\n"},
      {{"stats", "--from"}, kCliError, "dunro-cli: falta el valor de --from\n"},
      {{"stats", "--from", "2024-02-30"}, kCliError, "dunro-cli: fecha no válida en --from: 2024-02-30\n"},
      {{"stats", "--to=31/13/2024"}, kCliError, "dunro-cli: fecha no válida en --to: 31/13/2024\n"},
      {{"stats", "--help=1"}, kCliError, "dunro-cli: --help no lleva valor\n"},
      {{"stats", "journal"}, kCliError, "dunro-cli: argumento de más: journal\n"},
      {{"borrar"}, kCliError, "dunro-cli: orden desconocida: borrar\n"},
      {{"import-preview"}, kCliError, "dunro-cli: falta el archivo del extracto\n"},
      {{"--format=csv"}, kCliError, "dunro-cli: falta la orden\nUso: dunro-cli "},
      {{"--format=xml", "stats"}, kCliError, "dunro-cli: formato desconocido: xml\n"},
      {{"--format=csv", "stats", "--account=Caja", "--from=2024-01-01", "--to", "2024-1-31"}, kCliOk,
       "Período,Desde,Hacia,Total\r\nTOTAL,0.00,10.00,10.00\r\n"},
      {{"stats", "--format", "csv", "--account", "Caja", "--from", "5/1/2024", "--to=05.01.2024"}, kCliOk,
       "Período,Desde,Hacia,Total\r\nTOTAL,0.00,10.00,10.00\r\n"},
      {{"--format=csv", "stats", "--account=Caja", "--from=2024-01-06"}, kCliOk, "Período,Desde,Hacia,Total\r\n"},
      {{"journal", "--format=csv", "--filter=x"}, kCliOk, "Fecha,Desde,Hacia,Monto,Recibido,Obs,ID\r\n2024-01-05,Sueldo,Caja,"},
      {{"journal", "--filter", "--format"}, kCliOk, "Fecha "},
      {{"stats", "-h"}, kCliOk, "Uso: dunro-cli stats "},
      {{"--help", "--bogus"}, kCliError, "dunro-cli: opción desconocida: --bogus\n"},
      {{"--version"}, kCliOk, "dunro-cli "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.status);
    const std::string& shown = c.status == kCliOk ? out.str() : err.str();
    // Only the start is compared, so long usage texts need no copy here; a text shorter than the
    // expected start gives a shorter substr and fails without throwing.
    EXPECT_EQ(shown.substr(0, std::string(c.start).size()), c.start) << shown;
    if (c.status != kCliOk) {
      EXPECT_EQ(out.str(), "");
    }
  }
}

TEST_F(CliOptionsTest, NoArgumentsAtAllPrintTheUsage) {
  // Run with an empty list is another case: in CliRunTest it ends with "falta la orden".
  EXPECT_EQ(RunCli({}, out, err), kCliOk);
  EXPECT_EQ(out.str(), CliUsage());
  EXPECT_EQ(err.str(), "");
  for (const CliCommandSpec& command : CliCommands()) {
    if (!command.hidden) {
      // The spaces around the name keep it from matching inside a longer word.
      EXPECT_NE(out.str().find("  " + std::string(command.name) + " "), std::string::npos);
    }
  }
}

TEST_F(CliOptionsTest, DatesInEveryAcceptedForm) {
  const struct {
    const char* text;
    const char* field;  // "" when refused
  } cases[] = {
      {"2024-01-31", "31/01/2024"}, {"2024-1-3", "03/01/2024"}, {"31/01/2024", "31/01/2024"},
      {"3-1-2024", "03/01/2024"},   {"3.1.2024", "03/01/2024"}, {"2024-02-29", "29/02/2024"},
      {"2023-02-29", ""},           {"2024-13-01", ""},         {"2024-01", ""},
      {"01/2024", ""},              {"", ""},                   {"2024-01-01x", ""},
      {"1899-12-31", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A refused date is an empty optional, which value_or turns into the "" of the cases; accepted
    // ones come back padded, 2024-1-3 as 03/01/2024.
    EXPECT_EQ(CliDate(c.text).value_or(""), c.field);
  }
}

TEST_F(CliOptionsTest, EveryOptionNamesKnownCommands) {
  for (const CliOptionSpec& option : CliOptions()) {
    SCOPED_TRACE(std::string(option.name));
    // An option marked "*" needs no match; the others must be taken by at least one command,
    // hidden ones included, as a misspelt command name would leave them unusable.
    bool any = option.commands == "*";
    for (const CliCommandSpec& command : CliCommands()) any = any || CommandTakes(option, command.name);
    EXPECT_TRUE(any);
  }
}

TEST_F(CliOptionsTest, CompletionWordsComeFromTheTablesAndTheFile) {
  ASSERT_EQ(Run({"__complete", "options", "journal"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(), "--db\tvalue\n--format\tvalue\n--help\tflag\n--version\tflag\n--filter\tvalue\n");
  ASSERT_EQ(Run({"__complete", "accounts"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(), "Caja\nSueldo\n");
  ASSERT_EQ(Run({"__complete", "commands"}), kCliOk);
  EXPECT_EQ(out.str().find("__complete"), std::string::npos);
  // rfind from position 0 can only match at the very start, so stats must be the first word
  // offered.
  EXPECT_EQ(out.str().rfind("stats\n", 0), 0u);
}

}  // namespace
