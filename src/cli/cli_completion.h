// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

struct CliCommandLine;

// The words the bash completion offers, one per line, for `__complete WHAT`:
// "commands", "options ORDEN" (its own and the global ones, each followed by a
// tab and "flag" or "value": whether a value follows it), "formats",
// "accounts" and "currencies" (names read from the file at `path`). Returns the
// exit status. Throws CliError for an unknown WHAT and CppSQLite3Exception.
int RunCompletion(const CliCommandLine& line, const std::string& path, std::ostream& out);
