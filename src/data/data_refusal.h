// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "data/cppsqlite3_exception.h"

// A write our own data layer refuses, with a Spanish sentence meant for the user
// as its detail. It is a database error (code 1000) so that every action stops
// on it as on any other, keeping the entries; only its text is shown differently.
class DataRefusal : public CppSQLite3Exception {
 public:
  explicit DataRefusal(std::string_view userText) : CppSQLite3Exception(kWrapperError, userText) {}
  const std::string& userText() const noexcept { return detail(); }
};
