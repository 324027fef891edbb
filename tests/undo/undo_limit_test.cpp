// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/stale_row.h"
#include "support/temp_dir.h"
#include "undo/undo_history.h"

namespace {

// The image of a transaction whose remark holds `remarkBytes` bytes.
RowValues Transaction(std::size_t remarkBytes) {
  // The image is read back from a real database so that it has the column types a recorded change
  // would have. The folder is declared before the database and so outlives it, which lets the file
  // close before its folder is removed.
  TempDir dir;
  CppSQLite3DB db;
  OpenDatabase(db, dir.file("Dunro.db"));
  db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 2, 1.0, '" + std::string(remarkBytes, 'x') + "')");
  return *ReadExactRow(db, Table::Dunro, 1);
}

// A new transaction, as the hub would tell it.
FileChange Change(int number, const RowValues& image) {
  FileChange change;
  change.label = "el cambio " + std::to_string(number);
  change.rows.push_back({Table::Dunro, number, std::nullopt, image});
  return change;
}

TEST(UndoLimitTest, TheOldestChangesGoFirstPastEitherLimit) {
  struct Case {
    const char* what;
    UndoHistory::Limits limits;
    int changes;
    std::size_t remarkBytes;
    std::size_t kept;
  };
  // Limits holds the count first, then the bytes. With 3000 bytes, two images of a 1,000-byte
  // remark fit but a third does not, because the other columns take room too; so 2 of 6 remain.
  const Case cases[] = {
      {"the default count", {}, 1005, 1, 1000},
      {"under both limits", {10, 1 << 20}, 10, 100, 10},
      {"the bytes, room for two changes of a 1,000-byte remark", {1000, 3000}, 6, 1000, 2},
      // The action just done can always be undone.
      {"one change over the bytes", {1000, 100}, 3, 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndoHistory history(c.limits);
    const RowValues image = Transaction(c.remarkBytes);
    // Calls the listener directly, so no hub or write is involved.
    for (int i = 1; i <= c.changes; ++i) history.FileChanged(Change(i, image));
    EXPECT_EQ(history.UndoCount(), c.kept);
    ASSERT_NE(history.NextUndoLabel(), nullptr);
    // Shows that the newest change survived: after 1005 changes, five are gone and the next undo
    // is still number 1005.
    EXPECT_EQ(*history.NextUndoLabel(), "el cambio " + std::to_string(c.changes));
  }
}

}  // namespace
