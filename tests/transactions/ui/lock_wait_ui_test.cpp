// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QPushButton>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "accounts/account_model.h"
#include "data/cppsqlite3_db.h"
#include "data/error_text.h"
#include "data/schema.h"
#include "picker/ui/tree_combo_box.h"
#include "support/taken_at_reader_start.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "transactions/journal_store.h"
#include "transactions/ui/journal_loader.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/lock_wait_indicator.h"
#include "widgets/ui/qt_text.h"

namespace {

// The program's connection and another program's, on one file.
class LockWaitUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir.file("Dunro.db");
    db.open(path);
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    other.open(path);
    accounts.Reload();
    page = std::make_unique<CDunroDlg>(db, accounts.Cache());
    page->show();
  }
  void TearDown() override {
    if (other.inTransaction()) other.execDML("ROLLBACK");
    page.reset();
  }
  CDlgInfoAdd& FilledEditor() {
    QTest::mouseClick(page->NewButton(), Qt::LeftButton);
    CDlgInfoAdd& editor = *page->Editor();
    editor.DateField()->SetText("08/03/2024");
    editor.FromPicker()->SetText("Caja");
    editor.ToPicker()->SetText("Banco");
    editor.AmountField()->SetValue(12.5);
    editor.RemarkField()->SetRemark("mientras otro escribe");
    return editor;
  }

  TempDir dir;
  CppSQLite3DB db;
  CppSQLite3DB other;
  AccountModel accounts{db};
  RecordingPrompt prompt;
  const CLockWaitIndicator lockWait{db};
  std::unique_ptr<CDunroDlg> page;
};

TEST_F(LockWaitUiTest, StoppingTheWaitForAnotherProgramsLockKeepsTheEntriesInTheEditor) {
  CDlgInfoAdd& editor = FilledEditor();
  other.execDML("BEGIN IMMEDIATE");
  prompt.stopWaitsAfterChecks = 3;
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

  ASSERT_EQ(prompt.waits.size(), 1u);
  const WaitRecord& wait = *prompt.waits.front();
  EXPECT_TRUE(wait.texts.front().startsWith("Otro programa está usando el archivo de datos. Dunro espera"))
      << ToUtf8(wait.texts.front());
  EXPECT_EQ(wait.checks, 3);
  EXPECT_TRUE(wait.ended);
  ASSERT_FALSE(wait.progress.empty());
  EXPECT_EQ(wait.progress.back().second, CppSQLite3DB::kDefaultBusyTimeoutMs);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told.front().startsWith("Otro programa está usando el archivo de datos y no lo ha dejado libre"))
      << ToUtf8(prompt.told.front());

  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.DateField()->GetText(), "08/03/2024");
  EXPECT_EQ(editor.FromPicker()->GetText(), "Caja");
  EXPECT_EQ(editor.ToPicker()->GetText(), "Banco");
  EXPECT_EQ(editor.AmountField()->GetValue(), 12.5);
  EXPECT_EQ(editor.RemarkField()->Remark(), "mientras otro escribe");
  EXPECT_EQ(page->Grid()->GetRowCount(), 1);

  // Once the other program lets go, the same entries are saved.
  other.execDML("ROLLBACK");
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE OBS = 'mientras otro escribe'"), 1);
  EXPECT_EQ(page->Grid()->GetRowCount(), 2);
}

// A lock let go while the program waits: the save goes through, the wait closes.
TEST_F(LockWaitUiTest, ALockLetGoDuringTheWaitLetsTheSaveThrough) {
  CDlgInfoAdd& editor = FilledEditor();
  other.execDML("BEGIN IMMEDIATE");
  prompt.onWaitCheck = [&](WaitRecord& wait) {
    if (wait.checks == 2) other.execDML("ROLLBACK");
  };
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  ASSERT_EQ(prompt.waits.size(), 1u);
  EXPECT_TRUE(prompt.waits.front()->ended);
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 1);
}

// "Modificar" reads the chosen row back from the file before the editor opens.
// Stopped or let through, that wait is over with the read: its window, modal,
// must not stay over the page, where nothing could close it any more.
TEST_F(LockWaitUiTest, TheWaitForTheRowChosenToChangeEndsWithTheRead) {
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "lock released" : "stopped");
    db.execDML("INSERT OR REPLACE INTO DUNRO VALUES (1, '2024-03-08', 1, 2, 12.5, 'elegida')");
    page->ReloadList();
    page->Grid()->SelectRow(1);
    other.execDML("BEGIN EXCLUSIVE");
    prompt.waits.clear();
    prompt.told.clear();
    prompt.stopWaitsAfterChecks = released ? -1 : 3;
    prompt.onWaitCheck = [&](WaitRecord& wait) {
      if (released && wait.checks == 3) other.execDML("ROLLBACK");
    };
    QTest::mouseClick(page->ModifyButton(), Qt::LeftButton);

    ASSERT_EQ(prompt.waits.size(), 1u);
    EXPECT_TRUE(prompt.waits.front()->ended);
    EXPECT_EQ(page->Editor() != nullptr && page->Editor()->isVisible(), released);
    EXPECT_EQ(prompt.told.size(), released ? 0 : 1) << ToUtf8(prompt.told.join("|"));
    if (other.inTransaction()) other.execDML("ROLLBACK");
    if (page->Editor() != nullptr) page->Editor()->OnCancel();
  }
}

// The list's reload reads on threads of its own. Another program that takes
// the file as they begin makes them wait there, where no window may be shown:
// the page's thread shows the wait, stays painted and can stop it, which ends
// the reload as a busy file ends any action.
TEST_F(LockWaitUiTest, AReloadWhoseReadingWaitsForAnotherProgramShowsTheWaitAndCanStopIt) {
  db.execDML("BEGIN");
  for (int id = 1; id <= 50; ++id)
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-03-08', 1, 2, 12.5, 'antes')");
  db.execDML("COMMIT");
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "stopped" : "let go");
    page->ReloadList();
    ASSERT_EQ(page->Grid()->GetRowCount(), 51);
    // The moment a reading thread starts a statement, the other program takes the file.
    TakenAtReaderStart taken(db, other);
    prompt.waits.clear();
    prompt.told.clear();
    prompt.stopWaitsAfterChecks = stopped ? 3 : -1;
    prompt.onWaitCheck = [&](WaitRecord& wait) {
      if (!stopped && wait.checks == 3) other.execDML("UPDATE DUNRO SET OBS = 'después' WHERE ID = 7; COMMIT");
    };
    GuardedAction(page.get(), [&] { page->ReloadList(); });
    taken.Release();

    EXPECT_TRUE(taken.Taken());
    ASSERT_EQ(prompt.waits.size(), 1u);
    const WaitRecord& wait = *prompt.waits.front();
    EXPECT_TRUE(wait.texts.front().startsWith("Otro programa está usando el archivo de datos. Dunro espera"))
        << ToUtf8(wait.texts.front());
    EXPECT_GE(wait.checks, 3);
    EXPECT_TRUE(wait.ended);
    ASSERT_FALSE(wait.progress.empty());
    EXPECT_EQ(wait.progress.back().second, CppSQLite3DB::kDefaultBusyTimeoutMs);
    if (stopped) {
      ASSERT_EQ(prompt.told.size(), 1);
      EXPECT_TRUE(prompt.told.front().startsWith("Otro programa está usando el archivo de datos y no lo ha dejado libre"))
          << ToUtf8(prompt.told.front());
      // Nothing is lost: the next reload lists every row.
      page->ReloadList();
      EXPECT_EQ(page->Grid()->GetRowCount(), 51);
    } else {
      EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
      ASSERT_EQ(page->Grid()->GetRowCount(), 51);
      EXPECT_EQ(page->Grid()->GetItemText(7, 4), "después");
    }
  }
}

// The rest of the list read in the background waits, unseen, for another
// program's lock. Stopping that reading (a reload, closing the program) must
// not wait with it: the window's thread would freeze for up to a minute.
TEST_F(LockWaitUiTest, StoppingTheBackgroundReadingDoesNotWaitForAnotherProgramsLock) {
  db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-08', 1, 2, 12.5, 'fila')");
  other.execDML("BEGIN EXCLUSIVE");
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopReturned = false;
  bool letGoFirst = false;
  // Lets go of the file only if the stop is still waiting long after it began.
  std::thread otherProgram([&] {
    std::unique_lock lock(mutex);
    if (stopped.wait_for(lock, std::chrono::seconds(10), [&] { return stopReturned; })) return;
    letGoFirst = true;
    other.execDML("ROLLBACK");
  });
  bool told = false;
  {
    CJournalLoader loader(dir.file("Dunro.db"), db.encoding(), page->AccountCache(), CurrentSeparators(),
                          [&](std::unique_ptr<JournalStore>) { told = true; }, [&] { told = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  {
    const std::lock_guard lock(mutex);
    stopReturned = true;
  }
  stopped.notify_all();
  otherProgram.join();
  EXPECT_FALSE(letGoFirst);
  EXPECT_FALSE(told);
}

}  // namespace
