// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses of dunro-cli.
inline constexpr int kCliOk = 0;
inline constexpr int kCliFindings = 1;  // check found problems
inline constexpr int kCliError = 2;     // bad arguments, unreadable file, unknown names

// Runs one dunro-cli command line (without the program name): prints its rows to
// `out` and errors to `err`, and returns the exit status. Opens the database for
// reading only; never writes it.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
