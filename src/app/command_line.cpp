// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

namespace {

// Turns the process arguments into one joined text and an optional data file; the MIN mark is
// looked for in that joined text, not argument by argument.
constexpr std::string_view kHiddenStartMark = "MIN";
constexpr std::string_view kDatabaseOption = "--db";
constexpr std::string_view kDatabaseOptionWithValue = "--db=";

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text += ' ';
    text += arguments[i];
  }
  return text;
}

bool EndsWithMin(std::string_view commandLine) { return commandLine.ends_with(kHiddenStartMark); }

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  result.text = JoinCommandLine(arguments);
  // Starts after the program path; when --db comes twice, the later file replaces the earlier one.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kDatabaseOption) {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        result.error = "--db necesita el nombre de un archivo";
        return result;
      }
      // Stepping over the value keeps it from being read as an option: --db --db=x names the file
      // --db=x.
      result.databaseFile = arguments[++i];
    } else if (argument.starts_with(kDatabaseOptionWithValue)) {
      const std::string file = argument.substr(kDatabaseOptionWithValue.size());
      if (file.empty()) {
        result.error = "--db necesita el nombre de un archivo";
        return result;
      }
      result.databaseFile = file;
    }
  }
  return result;
}
