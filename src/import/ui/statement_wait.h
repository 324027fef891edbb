// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "import/statement_reader.h"

class QWidget;

// Reads the statement on a thread of its own, showing the wait window with
// "Detener" when the reading lasts; none when the user stopped it (nothing
// read, nothing written).
std::optional<StatementRead> ReadStatementShowingWait(QWidget* parent, const std::string& bytes,
                                                      const StatementOptions& options);
