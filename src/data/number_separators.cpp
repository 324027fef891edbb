// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/number_separators.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

NumberSeparators& Current() {
  static NumberSeparators separators;
  return separators;
}

// The locale name that LC_NUMERIC takes from the environment, as setlocale would.
std::string EnvironmentNumericLocale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

const NumberSeparators& CurrentSeparators() { return Current(); }

void SetCurrentSeparators(const NumberSeparators& separators) { Current() = separators; }

std::string FirstCharacter(const std::string& text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text.substr(0, std::min(length, text.size()));
}

NumberSeparators SeparatorsOfLocale(const std::string& localeName) {
  // A private locale object leaves the process's own locale untouched.
  locale_t locale = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return NumberSeparators{".", ""};
  std::string decimal = FirstCharacter(nl_langinfo_l(RADIXCHAR, locale));
  std::string thousands = FirstCharacter(nl_langinfo_l(THOUSEP, locale));
  freelocale(locale);
  // A number without a decimal mark could not be read back; keep the point.
  if (decimal.empty()) return NumberSeparators{".", std::move(thousands)};
  return NumberSeparators{std::move(decimal), std::move(thousands)};
}

NumberSeparators ReadLocaleSeparators() {
  const NumberSeparators separators = SeparatorsOfLocale(EnvironmentNumericLocale());
  SetCurrentSeparators(separators);
  return separators;
}
