// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/undo_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/stale_row.h"
#include "support/temp_dir.h"

namespace {

TEST(UndoNoticeTest, TheNoticeAndTheMenuNameTheChange) {
  const std::string import = "la importación de 5 movimientos";
  // The leading article is dropped, the place follows "en", and the key named is that of the
  // opposite action.
  EXPECT_EQ(UndoNotice(ChangeOrigin::Undo, import, "Banco"),
            "Deshecho: importación de 5 movimientos en Banco · Ctrl+Y rehace");
  EXPECT_EQ(UndoNotice(ChangeOrigin::Redo, "el cambio de la cuenta «Caja»", "Cuentas"),
            "Rehecho: cambio de la cuenta «Caja» en Cuentas · Ctrl+Z deshace");
  // Without a place the "en" part disappears as well.
  EXPECT_EQ(UndoNotice(ChangeOrigin::Undo, "el presupuesto de cada mes", ""),
            "Deshecho: presupuesto de cada mes · Ctrl+Y rehace");
  // An ordinary write gives no notice.
  EXPECT_EQ(UndoNotice(ChangeOrigin::Write, import, "Banco"), "");

  EXPECT_EQ(UndoMenuText(ChangeOrigin::Undo, &import), "Deshacer importación de 5 movimientos");
  EXPECT_EQ(UndoMenuText(ChangeOrigin::Redo, &import), "Rehacer importación de 5 movimientos");
  // With nothing to undo there is no label to point to, and the menu shows the bare verb.
  EXPECT_EQ(UndoMenuText(ChangeOrigin::Undo, nullptr), "Deshacer");
  // Only a whole leading article goes.
  EXPECT_EQ(ChangeWords("lavado"), "lavado");
  EXPECT_EQ(ChangeWords("las cuotas"), "cuotas");
}

TEST(UndoNoticeTest, ThePlaceIsTheOneAccountEveryTransactionShares) {
  TempDir dir;
  CppSQLite3DB db;
  OpenDatabase(db, dir.file("Dunro.db"));
  db.execDML(
      "INSERT INTO DUNRO VALUES (1, '2024-03-05', 2, 3, 1.0, ''), (2, '2024-03-06', 4, 2, 1.0, ''),"
      " (3, '2024-03-07', 2, 3, 1.0, ''), (4, '2024-03-08', 5, 5, 1.0, '')");
  // A deleted row carries its image on the before side and a new one on the after side, which is
  // how CommonAccount meets them in a real change.
  const auto row = [&](std::int64_t id, bool deleted = false) {
    const RowValues image = *ReadExactRow(db, Table::Dunro, id);
    return deleted ? RowState{Table::Dunro, id, image, std::nullopt} : RowState{Table::Dunro, id, std::nullopt, image};
  };
  struct Case {
    const char* what;
    std::vector<RowState> rows;
    std::optional<std::int64_t> place;
  };
  // The place is what remains when the account pairs are intersected. Rows 1 and 2 hold {2, 3} and
  // {4, 2}, which leaves 2. Rows 1 and 3 both hold {2, 3}, so two accounts remain and none is
  // chosen. Row 4 has 5 on both sides and counts as one account, while rows 2 and 4 share nothing.
  const Case cases[] = {
      {"an import, money in and out of account 2", {row(1), row(2)}, 2},
      {"deleted rows are read from their image before", {row(1, true), row(2, true)}, 2},
      {"one transaction has two accounts", {row(1)}, std::nullopt},
      {"every row between the same two", {row(1), row(3)}, std::nullopt},
      {"a transfer within one account", {row(4)}, 5},
      {"nothing in common", {row(2), row(4)}, std::nullopt},
      {"no transaction", {{Table::Accounts, 1, std::nullopt, std::nullopt}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileChange change;
    change.rows = c.rows;
    EXPECT_EQ(CommonAccount(change), c.place);
  }
}

}  // namespace
