// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/text_kinds.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/dunro_sql.h"
#include "data/rowid_parts.h"
#include "data/text_encoding.h"

namespace {

// Adds what `bytes` holds to `kinds`.
void Note(std::string_view bytes, TextKinds& kinds) {
  if (IsAscii(bytes)) return;
  kinds.nonAscii = true;
  kinds.notUtf8 = !IsValidUtf8(bytes);
}

// Notes what kinds of text its one argument holds into the TextKinds it was
// registered with; false once a text is not UTF-8, which ends the statement
// made of it (kNoteRemarks): nothing more can change the answer.
void NoteTextKinds(sqlite3_context* context, int, sqlite3_value** values) {
  auto& kinds = *static_cast<TextKinds*>(sqlite3_user_data(context));
  // As the one statement reads them: a number as its digits, a blob as its bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  if (text != nullptr && !kinds.notUtf8)
    Note(std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(values[0]))), kinds);
  sqlite3_result_int(context, kinds.notUtf8 ? 0 : 1);
}

// The kinds of the remarks of one part.
TextKinds ReadRemarkPart(CppSQLite3DB& part, const RowidRange& range) {
  TextKinds kinds;
  if (sqlite3_create_function_v2(part.handle(), dunro_sql::kNoteText.data(), 1,
                                 SQLITE_UTF8 | SQLITE_DIRECTONLY, &kinds, NoteTextKinds, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    throw CppSQLite3Exception(SQLITE_ERROR, sqlite3_errmsg(part.handle()));
  part.execQuery(dunro_sql::NoteRemarks(range.first, range.last));
  return kinds;
}

}  // namespace

// Stepped on the handle directly: over a million ASCII remarks (the pass when
// the parts cannot read them) this takes 59 ms, CppSQLite3Query's steps 73 ms.
TextKinds ScanTexts(CppSQLite3DB& db, const std::string& sql) {
  TextKinds kinds;
  const CppSQLite3DB::WaitScope wait(db);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return kinds;
  }
  while (!kinds.notUtf8 && sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (text != nullptr) Note(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0))), kinds);
  }
  sqlite3_finalize(statement);
  return kinds;
}

TextKinds ScanRemarks(CppSQLite3DB& db) {
  std::optional<std::vector<RowidRange>> parts;
  try {
    parts = DunroParts(db);
  } catch (const CppSQLite3Exception&) {
    // No DUNRO table yet: the one statement finds no remark either.
  }
  if (parts) {
    std::vector<TextKinds> found(parts->size());
    const bool read = ReadInParts(db, *parts, [&](CppSQLite3DB& part, const RowidRange& range, std::size_t index) {
      found[index] = ReadRemarkPart(part, range);
    });
    if (read) {
      TextKinds all;
      for (const TextKinds& kinds : found) {
        all.notUtf8 = all.notUtf8 || kinds.notUtf8;
        all.nonAscii = all.nonAscii || kinds.nonAscii;
      }
      return all;
    }
  }
  return ScanTexts(db, std::string(dunro_sql::kRemarks));
}
