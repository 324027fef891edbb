// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The user's two number separators, each one character (as UTF-8) or empty.
struct NumberSeparators {
  std::string decimal = ".";
  std::string thousands = ",";
};

// The separators of the running program: read once by ReadLocaleSeparators at
// start-up and only read afterwards. Before that they are "." and ",".
const NumberSeparators& CurrentSeparators();
void SetCurrentSeparators(const NumberSeparators& separators);

// Reads the decimal point and thousands separator of the user's LC_NUMERIC
// (from the environment, not the C library's current locale), cuts each to its
// first character, and makes them the current separators. Returns them.
NumberSeparators ReadLocaleSeparators();

// The separators of a named locale ("es_ES.UTF-8"); "." and "" when the locale
// does not exist.
NumberSeparators SeparatorsOfLocale(const std::string& localeName);

// Returns the first character (not byte) of a UTF-8 text, or the empty text.
std::string FirstCharacter(const std::string& text);
