// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class CppSQLite3DB;

// What the raw bytes of a text column hold: any text that is not well-formed
// UTF-8 (a reading stops there), any that is not plain ASCII.
struct TextKinds {
  bool notUtf8 = false;
  bool nonAscii = false;
};

// The kinds of the texts in column 0 of `sql` on `db`. A statement that
// cannot be prepared, or a step that fails (a lock held too long), ends the
// reading with what was found until then.
TextKinds ScanTexts(CppSQLite3DB& db, const std::string& sql);

// The kinds of every remark of the journal on `db`: a long journal read in
// parts at once (ReadInParts); else, or when a part cannot read, in one
// statement, as ScanTexts.
TextKinds ScanRemarks(CppSQLite3DB& db);
