// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <memory>
#include <QPushButton>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTimer>

#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "balances/ui/balance_columns.h"
#include "app/ui/dunro_pages.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/scheduled_table.h"
#include "planning/ui/budget_tab.h"
#include "planning/ui/dlg_scheduled_edit.h"
#include "planning/ui/dlg_due_scheduled.h"
#include "planning/ui/dlg_scheduled_list.h"
#include "planning/ui/scheduled_runner.h"
#include "stats/ui/dlg_stats.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The planning as the window offers it: "Programadas…" on Transacciones, the
// editor's "Programar…", and the Presupuesto tab beside the statistics.
class PlanningUiTest : public ::testing::Test {
 protected:
  // Leaves the window hidden; tests that need it on screen call show() themselves.
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Alquiler', 0, 0, 1, 0, 1)");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", true, {}});
    window->resize(800, 600);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout for this
    // size is asked for directly.
    window->OnSize(800, 600);
  }

  // Runs `work` on the modal dialog of type D once it is up.
  template <typename D>
  void WhenShown(std::function<void(D&)> work) {
    // Must be called before the step that opens the dialog, since the timer fires in the dialog's
    // event loop. Nothing here closes the dialog: `work` has to end it if the caller waits for it.
    QTimer::singleShot(0, [work] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<D*>(widget); dialog != nullptr && dialog->isVisible()) {
          work(*dialog);
          return;
        }
      // A dialog that never came up fails the test here, as `work` and the checks inside it would
      // otherwise be skipped silently.
      ADD_FAILURE() << "no dialog shown";
    });
  }

  // The separators come first, so they are in force while the pages are built. The pages need the
  // database and the window needs the pages, which fixes the order of the rest.
  const ScopedSeparators spanish{{",", "."}};
  TempDir dir;
  CppSQLite3DB db;
  RecordingPrompt prompt;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

TEST_F(PlanningUiTest, TheEditorSchedulesTheTransactionItShows) {
  window->show();
  CDunroDlg& page = *pages->Transactions();
  EXPECT_TRUE(page.ScheduledButton()->isVisibleTo(&page));
  page.OnNew();
  CDlgInfoAdd& editor = *page.Editor();
  ASSERT_TRUE(editor.ScheduleButton()->isVisibleTo(&editor));
  // The last day of a month is chosen on purpose: it sets the recurrence's month end, checked
  // below.
  editor.DateField()->SetText(QStringLiteral("31/01/2027"));
  editor.FromPicker()->SetText(QStringLiteral("Banco"));
  editor.ToPicker()->SetText(QStringLiteral("Alquiler"));
  editor.AmountField()->SetValue(750);
  // The dialog must open already filled with what the editor shows, although that transaction has
  // not been saved. Accepting it stores the template.
  WhenShown<CDlgScheduledEdit>([](CDlgScheduledEdit& scheduled) {
    EXPECT_EQ(scheduled.ReadForm().transaction.from, "Banco");
    EXPECT_EQ(scheduled.ReadForm().transaction.amount, 750.0);
    scheduled.accept();
  });
  editor.ScheduleButton()->click();
  const std::vector<ScheduledTemplate> stored = ReadScheduled(db);
  ASSERT_EQ(stored.size(), 1u);
  // The first occurrence falls on the editor's own date, and day 31 of that date is what monthEnd
  // holds.
  EXPECT_EQ(stored[0].next->Stored(), "2027-01-31");
  EXPECT_EQ(stored[0].recurrence.monthEnd, 31);
  // Drops the transaction being edited. The template was stored when its dialog was accepted, so
  // the list below still shows it.
  editor.OnCancel();

  WhenShown<CDlgScheduledList>([](CDlgScheduledList& list) {
    // The header and the one template.
    EXPECT_EQ(list.Grid()->GetRowCount(), 2);
    list.accept();
  });
  page.ScheduledButton()->click();
}

TEST_F(PlanningUiTest, PresupuestoSitsBesideTheStatistics) {
  // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two parents up
  // from the statistics page.
  auto* tabs = qobject_cast<QTabWidget*>(pages->Statistics()->parentWidget()->parentWidget());
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Estadísticas"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Presupuesto"));
  EXPECT_NE(qobject_cast<CBudgetTab*>(tabs->widget(1)), nullptr);
}

// What the due window registers shows on Transacciones at once, as an undo does.
TEST_F(PlanningUiTest, RegisteredOccurrencesShowInTheJournal) {
  window->show();
  // The table for scheduled transactions is created here, before a row can be put into it.
  db.execDML(std::string(kCreateScheduled));
  // Dated today, so the template is due whenever the test runs: 700 from Banco (1) to Alquiler
  // (2).
  db.execDML(("INSERT INTO DUNRO_SCHEDULED VALUES (1, 1, 2, 700, NULL, 'Alquiler de hoy', '" +
              CalendarDay::Today().Stored() + "', 1, 'M', 0, NULL, NULL, 0)").c_str());
  // Set up first, because the due window opens inside RunDueScheduled.
  WhenShown<CDlgDueScheduled>([](CDlgDueScheduled& due) { due.OnRegisterAll(); });
  RunDueScheduled(db, window.get());
  CGrid& list = *pages->Transactions()->Grid();
  // The header and the one occurrence registered, with no reload asked for by the test.
  ASSERT_EQ(list.GetRowCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 4), QStringLiteral("Alquiler de hoy"));
}

// "Saldo al": today's balances plus what is scheduled up to the day.
TEST_F(PlanningUiTest, CuentasShowsTheBalancesAtAFutureDay) {
  db.execDML("INSERT INTO DUNRO VALUES (1, '2026-12-01', 1, 2, 100, 'hoy')");
  db.execDML(std::string(kCreateScheduled));
  // 700 a month from 1 January 2027, on top of the 100 already in the journal.
  db.execDML("INSERT INTO DUNRO_SCHEDULED VALUES (1, 1, 2, 700, NULL, 'Alquiler', '2027-01-01', 1, 'M', 0, NULL, NULL, 0)");
  // Written behind the program's back: the journal it holds, which Cuentas counts, is read again.
  pages->Transactions()->ReloadList();
  window->show();
  window->PageList()->setCurrentRow(1);
  CDlgTree& page = *pages->Accounts();
  QTreeWidget& tree = *page.Tree();
  // Looks the item up on each call instead of keeping a pointer, which would not survive the tree
  // being filled again. An account that is not found gives an empty text.
  auto rentText = [&] {
    const QList<QTreeWidgetItem*> items = tree.findItems(QStringLiteral("Alquiler"), Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? QString() : items.front()->text(CBalanceColumns::kOwnColumn);
  };
  // The balances are counted from the event loop, so events are processed before the column is
  // read, here and after each change of the day.
  QApplication::processEvents();
  EXPECT_EQ(rentText(), QStringLiteral("100,00 EUR"));
  // The day is entered before the box is ticked, so that ticking it counts up to this day.
  page.ForecastDay()->SetText(QStringLiteral("28/02/2027"));
  page.ForecastChoice()->setChecked(true);
  QApplication::processEvents();
  EXPECT_EQ(tree.headerItem()->text(CBalanceColumns::kOwnColumn), QStringLiteral("Saldo al 28/02/2027"));
  // 100 from the journal plus 700 on 1 January and 700 on 1 February; the March occurrence lies
  // after the chosen day.
  EXPECT_EQ(rentText(), QStringLiteral("1.500,00 EUR"));
  // Unticking returns to the journal alone, in the figures and in the column's heading.
  page.ForecastChoice()->setChecked(false);
  QApplication::processEvents();
  EXPECT_EQ(rentText(), QStringLiteral("100,00 EUR"));
  EXPECT_EQ(tree.headerItem()->text(CBalanceColumns::kOwnColumn), QStringLiteral("Saldo"));
}

// The "Saldo al" field is hidden while the window is narrow (as at its first
// size): the tree's own menu, which the menu key opens, asks the day instead.
TEST_F(PlanningUiTest, TheTreesMenuAsksTheDayOfTheBalancesAndGoesBackToToday) {
  db.execDML("INSERT INTO DUNRO VALUES (1, '2026-12-01', 1, 2, 100, 'hoy')");
  db.execDML(std::string(kCreateScheduled));
  db.execDML("INSERT INTO DUNRO_SCHEDULED VALUES (1, 1, 2, 700, NULL, 'Alquiler', '2027-01-01', 1, 'M', 0, NULL, NULL, 0)");
  // The rows above went straight into the database, so the journal in memory has to be read again
  // before Cuentas counts it.
  pages->Transactions()->ReloadList();
  window->show();
  window->PageList()->setCurrentRow(1);
  CDlgTree& page = *pages->Accounts();
  QTreeWidget& tree = *page.Tree();
  // Builds the menu anew for each call, because its entries depend on whether a future day is
  // shown. Gives false if no entry has this text; otherwise triggers the first that does and gives
  // true.
  const auto trigger = [&](const QString& text) {
    std::unique_ptr<QMenu> menu(page.CreateContextMenu());
    for (QAction* action : menu->actions())
      if (action->text() == text) return action->trigger(), true;
    return false;
  };
  // Triggering the entry blocks until its dialog closes, so the answer is prepared beforehand.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<CDateField*>()->SetText(QStringLiteral("28/02/2027"));
    dialog->accept();
  });
  ASSERT_TRUE(trigger(QString::fromUtf8("Saldo al…")));
  QApplication::processEvents();
  EXPECT_EQ(tree.headerItem()->text(CBalanceColumns::kOwnColumn), QStringLiteral("Saldo al 28/02/2027"));
  ASSERT_TRUE(trigger(QStringLiteral("Saldo de hoy")));
  QApplication::processEvents();
  EXPECT_EQ(tree.headerItem()->text(CBalanceColumns::kOwnColumn), QStringLiteral("Saldo"));
  // With today's balances back, the entry is no longer offered.
  EXPECT_FALSE(trigger(QStringLiteral("Saldo de hoy")));
}

}  // namespace
