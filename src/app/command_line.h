// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program takes from its command line.
struct CommandLine {
  std::string text;                       // every argument, program path first, joined by blanks
  std::optional<std::string> databaseFile;  // --db FILE or --db=FILE
  std::string error;                      // why the command line cannot be used; empty when it can
};

// Returns the arguments joined by single blanks, the program path included, as
// the whole command line text of the process.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// Returns true when the last three bytes of `commandLine` are exactly "MIN"
// (case-sensitive); a shorter text is compared whole and so never matches.
bool EndsWithMin(std::string_view commandLine);

// Reads the arguments (arguments[0] is the program path). Other arguments, such
// as a last "MIN", are left to the whole-text rules. Fails (CommandLine::error)
// when --db has no file name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
