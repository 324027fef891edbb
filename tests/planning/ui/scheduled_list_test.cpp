// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "data/cppsqlite3_db.h"
#include "planning/planning_book.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "planning/ui/dlg_scheduled_list.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/grid.h"

namespace {

// A template another program changed or deleted after "Programadas" showed
// it: Modificar and Eliminar say so and read the list again instead of
// opening, or deleting, what the user never saw.
TEST(ScheduledListTest, ModificarAndEliminarRefuseATemplateAnotherProgramChangedSinceItWasShown) {
  CppSQLite3DB db;
  OpenPlanningBook(db, {"INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                        " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Luz', 1, 0, 1)"});
  // Each action meets both a changed and a deleted template. templatesLeft is what the outside
  // statement leaves, because the refused action must add no change of its own.
  const struct {
    const char* what;
    const char* outside;
    const char* told;
    std::function<void(CDlgScheduledList&)> action;
    int templatesLeft;
  } cases[] = {
      {"Modificar a changed one", "UPDATE DUNRO_SCHEDULED SET AMOUNT = 99", "Otro programa ha cambiado la transacción programada",
       [](CDlgScheduledList& list) { list.OnModify(); }, 1},
      {"Eliminar a changed one", "UPDATE DUNRO_SCHEDULED SET OBS = 'otra'", "Otro programa ha cambiado la transacción programada",
       [](CDlgScheduledList& list) { list.OnDelete(); }, 1},
      {"Modificar a deleted one", "DELETE FROM DUNRO_SCHEDULED", "Otro programa ha eliminado la transacción programada",
       [](CDlgScheduledList& list) { list.OnModify(); }, 0},
      {"Eliminar a deleted one", "DELETE FROM DUNRO_SCHEDULED", "Otro programa ha eliminado la transacción programada",
       [](CDlgScheduledList& list) { list.OnDelete(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The outside statements have no WHERE and the list is used by row number, so one template
    // must exist per round. StoreScheduled has to create the table again after this.
    db.execDML("DROP TABLE IF EXISTS DUNRO_SCHEDULED");
    ScheduledTemplate rent;
    rent.from = 1;
    rent.to = 2;
    rent.amount = 12.5;
    // Carries characters with a meaning in markup, SQL and format strings through the store and
    // the comparison with the shown row.
    rent.obs = "Luz <Ana> & 'Luis' 50%";
    rent.next = CalendarDay::FromStored("2027-02-05");
    StoreScheduled(db, rent);
    RecordingPrompt prompt;
    // A yes is ready for any question. If Eliminar went as far as asking, the template would be
    // deleted and templatesLeft would not match.
    prompt.answers.push_back(true);
    // The list has to read the template before the outside statement runs; otherwise it would
    // already show the change and have nothing to refuse.
    CDlgScheduledList list(db, nullptr);
    list.Grid()->SelectRow(1);
    db.execDML(c.outside);
    // An editor opened all the same is closed, and counted.
    int editorsOpened = 0;
    // An editor that opened would block the action in its own event loop. This timer keeps firing
    // there, so the test fails on the count instead of hanging.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++editorsOpened;
        editor->reject();
      }
    });
    closer.start(10);
    c.action(list);
    EXPECT_EQ(editorsOpened, 0);
    // Exactly one message: the refusal is told once, and no other notice follows it.
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().startsWith(QString::fromUtf8(c.told))) << prompt.told.front().toStdString();
    EXPECT_EQ(static_cast<int>(ReadScheduled(db).size()), c.templatesLeft);
    // The list shows the file again.
    EXPECT_EQ(list.Grid()->GetRowCount() - 1, c.templatesLeft);
  }
}

}  // namespace
