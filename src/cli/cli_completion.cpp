// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_completion.h"

#include "cli/cli_accounts.h"
#include "cli/cli_error.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"

namespace {

// Prints the candidate words for a shell completion, one per line, picking the list by the first
// operand. RunCompletion answers commands, options and formats from the program's own tables, and
// calls WriteFileWords only for the words that live in the data file. Those lists therefore work
// without opening any file.
void WriteFileWords(const std::string& what, const std::string& path, std::ostream& out) {
  CppSQLite3DB db;
  OpenDatabaseReadOnly(db, path);
  if (what == "accounts") {
    for (const CliAccount& account : LoadCliAccounts(db)) out << account.name << '\n';
  } else {
    // Both the name and the abbreviation are offered, each on a line of its own.
    for (const CurrencyRow& row : LoadCurrencies(db)) out << row.name << '\n' << row.abr << '\n';
  }
}

}  // namespace

int RunCompletion(const CliCommandLine& line, const std::string& path, std::ostream& out) {
  // No operand leaves this empty, which matches no list and ends in the CliError below.
  const std::string what = line.operands.empty() ? std::string() : line.operands.front();
  if (what == "commands") {
    for (const CliCommandSpec& command : CliCommands())
      if (!command.hidden) out << command.name << '\n';
  } else if (what == "options") {
    // Without a second operand the command is empty, and CommandTakes decides which options fit
    // that.
    const std::string command = line.operands.size() > 1 ? line.operands[1] : std::string();
    for (const CliOptionSpec& option : CliOptions())
      if (CommandTakes(option, command))
        out << option.name << '\t' << (option.kind == CliArgKind::Flag ? "flag" : "value") << '\n';
  } else if (what == "formats") {
    out << "table\ncsv\njson\n";
  } else if (what == "accounts" || what == "currencies") {
    WriteFileWords(what, path, out);
  } else {
    throw CliError("no se completa: " + what);
  }
  return kCliOk;
}
