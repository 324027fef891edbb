// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/number_separators.h"

// The program's number separators set to `separators` while it lives, and the
// previous ones put back after, so that no test leaks its format into the next.
class ScopedSeparators {
 public:
  explicit ScopedSeparators(const NumberSeparators& separators) : m_previous(CurrentSeparators()) {
    SetCurrentSeparators(separators);
  }
  ~ScopedSeparators() { SetCurrentSeparators(m_previous); }
  ScopedSeparators(const ScopedSeparators&) = delete;
  ScopedSeparators& operator=(const ScopedSeparators&) = delete;

 private:
  NumberSeparators m_previous;
};
