// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_table.h"

// What an option takes: nothing (a flag), any text, or a date. A date is
// accepted in ISO form (2024-01-31) and in the date field's forms (31/01/2024,
// 1-3-2024, 31.01.2024) and handed on in the field's form, "31/01/2024". A
// month is "2024-01".
enum class CliArgKind { Flag, Text, Date, Month };

// One option of the tool. `commands` names the commands that take it,
// separated by blanks; "*" is every command (--db, --format, --help).
struct CliOptionSpec {
  std::string_view name;
  CliArgKind kind;
  std::string_view commands;
};

// One command: the line of the general usage that names it, its own --help
// text, and the operands it takes after its name (import-preview's file).
struct CliCommandSpec {
  std::string_view name;
  std::string_view summary;
  std::string_view usage;
  int operands = 0;
  std::string_view missingOperand;  // the error when the operand is not given
  bool hidden = false;              // left out of the usage (the shell completion's)
};

std::span<const CliCommandSpec> CliCommands();
std::span<const CliOptionSpec> CliOptions();

// The command of that name, or nullptr.
const CliCommandSpec* FindCliCommand(std::string_view name);

// True when `option` is taken by `command` (or by every command).
bool CommandTakes(const CliOptionSpec& option, std::string_view command);

// The general usage: the global options and one line per command.
std::string CliUsage();

// A parsed command line. Options are kept by their long name ("--from"), with
// the value as given (dates in the field's form); a flag has an empty value.
struct CliCommandLine {
  std::string command;
  std::optional<std::string> db;
  CliFormat format = CliFormat::Table;
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> options;

  bool Has(std::string_view option) const { return options.find(option) != options.end(); }
  // The option's value, or "" when it was not given.
  std::string Value(std::string_view option) const;
};

// Reads `args` (without the program name). Options and the command may come in
// any order; "--option value" and "--option=value" are the same; after "--"
// every argument is an operand. Throws CliError with the message to show:
// "opción desconocida: --bogus", "falta el valor de --from", "orden
// desconocida: x", "fecha no válida en --from: x", ... A line without a command
// comes back with an empty `command`.
CliCommandLine ParseCliArgs(const std::vector<std::string>& args);

// The field's form ("31/01/2024") of a date given as an option's value, or
// none when it names no date.
std::optional<std::string> CliDate(std::string_view text);
