// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs a shell command; returns its exit status and, in `output`, what it printed.
inline int Shell(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HledgerInstalled() {
  std::string output;
  return Shell("hledger --version", output) == 0;
}

// Ledger is optional: the checks that use it are left out without it.
inline bool LedgerInstalled() {
  std::string output;
  return Shell("ledger --version", output) == 0;
}

// hledger reads files in the encoding of its locale; the journal is UTF-8.
inline std::string Hledger(const std::string& journal, const std::string& arguments) {
  return "LC_ALL=C.UTF-8 hledger -f '" + journal + "' " + arguments;
}

