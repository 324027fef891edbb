// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/ui/copy_wait.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"

namespace {

// Another program holds the file at start-up, so the copy cannot begin; the
// user's first save must not hang on it: the wait is shown and "Detener" lets
// the save go on, with no copy and nothing of one left behind.
TEST(CopyWaitTest, AStoppedWaitLetsTheFirstWriteGoOnWithoutACopy) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  CppSQLite3DB db;
  OpenDatabase(db, path);
  db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-01', 1, 2, 12.5, 'antes')");
  CppSQLite3DB other;
  other.open(path);
  other.execDML("BEGIN EXCLUSIVE");

  RecordingPrompt prompt;
  prompt.stopWaitsAfterChecks = 1;
  prompt.onWaitCheck = [&](WaitRecord&) {
    if (other.inTransaction()) other.execDML("ROLLBACK");
  };
  const std::shared_ptr<StartupCopy> copy =
      StartCopyBeforeFirstWrite(db, {"", std::nullopt, "", dir.file("home")}, nullptr, WaitForCopyShowingIt);
  ASSERT_TRUE(copy);
  db.execDML("UPDATE DUNRO SET OBS = 'después' WHERE ID = 1");

  ASSERT_EQ(prompt.waits.size(), 1u);
  EXPECT_TRUE(prompt.waits[0]->texts[0].startsWith("Dunro termina la copia automática"));
  EXPECT_TRUE(prompt.waits[0]->ended);
  EXPECT_EQ(copy->Wait().result, CopyOutcome::Result::Stopped);
  EXPECT_EQ(db.execQuery("SELECT OBS FROM DUNRO WHERE ID = 1").getStringField(0), "después");
  std::error_code error;
  EXPECT_TRUE(!std::filesystem::exists(dir.file("copias")) || std::filesystem::is_empty(dir.file("copias")));
  EXPECT_TRUE(prompt.told.isEmpty());
}

}  // namespace
