// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement.h"

StatementError LineError(int line, const std::string& what) {
  return {line, "Línea " + std::to_string(line) + ": " + what};
}
