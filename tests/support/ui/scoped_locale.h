// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "data/number_separators.h"

// Makes what is built while it lives take its separators from `locale`, as a
// user's environment would: the masked fields read LC_ALL, the lists the
// program's number separators. Puts both back when it goes.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& locale) : m_separators(CurrentSeparators()) {
    if (const char* previous = std::getenv("LC_ALL")) m_previous = previous;
    setenv("LC_ALL", locale.c_str(), 1);
    SetCurrentSeparators(SeparatorsOfLocale(locale));
  }
  ~ScopedLocale() {
    if (m_previous)
      setenv("LC_ALL", m_previous->c_str(), 1);
    else
      unsetenv("LC_ALL");
    SetCurrentSeparators(m_separators);
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  NumberSeparators m_separators;
  std::optional<std::string> m_previous;
};
