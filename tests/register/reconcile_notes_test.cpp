// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconcile_notes.h"

#include <gtest/gtest.h>

#include "data/cppsqlite3_db.h"
#include "register/register_fixture.h"

namespace {

// Where the month before is too short the day falls back to its last one: 31 March gives 29
// February in 2024 and 28 in 2023. January goes back to December of the year before.
TEST(ReconcileNotesTest, OneMonthBeforeKeepsTheDayWhereTheMonthHasIt) {
  const struct {
    const char* today;
    const char* before;
  } cases[] = {{"2024-03-15", "2024-02-15"}, {"2024-03-31", "2024-02-29"}, {"2023-03-31", "2023-02-28"},
               {"2024-01-10", "2023-12-10"}, {"2024-05-31", "2024-04-30"}};
  for (const auto& c : cases) EXPECT_EQ(OneMonthBefore(c.today), c.before) << c.today;
}

// Banco (1) has two cleared rows waiting and was reconciled in January; Caja
// (2) was reconciled in March; Sueldo (3) has only a reconciled row.
TEST(ReconcileNotesTest, CuentasMarksClearedRowsWaitingAndAnOldReconciliation) {
  CppSQLite3DB db;
  FillBook(db, {"INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (0, 1, 'Banco', 1), (0, 2, 'Caja', 1),"
                " (0, 3, 'Sueldo', 1)",
                "INSERT INTO DUNRO VALUES (1, '2024-01-05', 3, 1, 10, ''), (2, '2024-02-05', 1, 2, 5, ''),"
                " (3, '2024-02-06', 1, 2, 6, ''), (4, '2024-02-07', 2, 3, 7, '')"});
  // Neither the state table nor the one of reconciliations exists yet. That has to read as no
  // notes, not as an error.
  EXPECT_TRUE(ReadReconcileNotes(db, "2024-03-20").empty());
  db.execDML("CREATE TABLE DUNRO_STATE (ID INTEGER, ACCOUNT INTEGER, STATE INTEGER, PRIMARY KEY (ID, ACCOUNT))");
  db.execDML("CREATE TABLE DUNRO_RECONCILED (ACCOUNT INTEGER, DATE TEXT, BALANCE REAL, PRIMARY KEY (ACCOUNT, DATE))");
  // A state for an account its row does not name (row 4 is Caja's and Sueldo's) counts nowhere.
  db.execDML("INSERT INTO DUNRO_STATE VALUES (1, 1, 2), (2, 1, 1), (3, 1, 1), (4, 1, 1), (1, 3, 2)");
  // Banco has two reconciliations, and the later one, of 31 January, is the one its note must
  // carry.
  db.execDML("INSERT INTO DUNRO_RECONCILED VALUES (1, '2023-12-31', 0), (1, '2024-01-31', 10),"
             " (2, '2024-03-01', 11)");
  const auto notes = ReadReconcileNotes(db, "2024-03-20");
  ASSERT_EQ(notes.count(1), 1u);
  EXPECT_EQ(notes.at(1).lastDate, "2024-01-31");
  // Rows 2 and 3. Row 1 is reconciled already and row 4 is not Banco's.
  EXPECT_EQ(notes.at(1).clearedUnreconciled, 2);
  // A month before 20 March is 20 February: 31 January lies before it, Caja's 1 March does not.
  EXPECT_TRUE(notes.at(1).overdue);
  EXPECT_TRUE(notes.at(1).Marked());
  EXPECT_EQ(ReconcileNoteText(notes.at(1)),
            "Última conciliación: 31/01/2024 (hace más de un mes)\n"
            "2 transacciones conciliadas con el banco esperan a una conciliación.");
  // Rows 2 and 3 are Caja's too, but they are cleared on Banco's side only, so nothing waits here.
  EXPECT_FALSE(notes.at(2).Marked());
  EXPECT_EQ(ReconcileNoteText(notes.at(2)), "Última conciliación: 01/03/2024");
  // A reconciled row without a recorded reconciliation gives no entry at all, so a caller has to
  // look the account up before reading its note.
  EXPECT_EQ(notes.count(3), 0u);
}

}  // namespace
