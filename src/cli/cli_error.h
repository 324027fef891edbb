// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

// A wrong command line or name: dunro-cli shows it on standard error, after
// "dunro-cli: ", and exits with status 2.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
