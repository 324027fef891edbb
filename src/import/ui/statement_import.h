// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class CppSQLite3DB;
class QWidget;

// The whole import as the "Importar…" button runs it: asks for the statement
// file, reads it (a file that cannot be read is told), shows the import dialog
// and returns the IDs of the transactions it wrote; none when the user
// cancelled or nothing was written.
std::vector<std::int64_t> RunStatementImport(CppSQLite3DB& db, QWidget* parent);
