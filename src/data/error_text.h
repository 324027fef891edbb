// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <exception>

class CppSQLite3Exception;

// What the user reads about a database error: one plain Spanish sentence that
// says what happened and what the user can do, and the technical text for a
// second line (empty for our own refusals, whose sentence says it all).
struct ErrorText {
  std::string sentence;
  std::string technical;
  // The sentence, and the technical text on a line of its own when there is one.
  std::string Full() const { return technical.empty() ? sentence : sentence + "\n" + technical; }
};

// The text of an error by its class: busy or locked, disk full, read-only,
// corrupt, not a database, constraint, input/output, cannot open, and one
// sentence for every other error. A DataRefusal gives its own sentence.
ErrorText DatabaseErrorText(const CppSQLite3Exception& error);

// The text of any other failure that stopped an action (memory exhausted, a
// fault of the program itself): the action stopped, the program goes on. A
// CppSQLite3Exception gives its DatabaseErrorText.
ErrorText UnexpectedErrorText(const std::exception& error);
