// SPDX-License-Identifier: GPL-3.0-or-later
// Undo over a data file as the program opens it (durable commits): the delete of
// an account branch holding 10,000 transactions put back, and what recording the
// rows costs the delete itself.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "accounts/account_branch.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/database_file.h"
#include "undo/undo_history.h"

namespace fs = std::filesystem;

namespace {

// The deletion question's count when what it told is not the point: as many
// transactions as the branch may hold.
BranchContents AllOfIt() { return {0, std::numeric_limits<std::int64_t>::max()}; }

constexpr int kBranchTransactions = 10000;

// A file with a branch (account 1 with nine sub-accounts) whose accounts the
// first 10,000 transactions name, and as many transactions elsewhere.
struct BranchFile {
  BranchFile() : folder(fs::temp_directory_path() / ("dunro-undo-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    OpenDatabase(db, (folder / "Dunro.db").string());
    CppSQLite3Transaction fill(db);
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Casa', 0, 0, 1, 0, 0)");
    for (int id = 2; id <= 10; ++id)
      db.execDML("INSERT INTO ACCOUNTS VALUES (1, " + std::to_string(id) + ", 'Sub " + std::to_string(id) +
                 "', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 11, 'Fuera', 0, 0, 1, 0, 0), (0, 12, 'Lejos', 0, 0, 1, 0, 0)");
    for (int id = 1; id <= 2 * kBranchTransactions; ++id) {
      const bool inBranch = id <= kBranchTransactions;
      const int from = inBranch ? 1 + id % 10 : 11;
      const int to = inBranch ? (id % 3 == 0 ? 11 : 1 + (id + 1) % 10) : 12;
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-03-" +
                 std::to_string(10 + id % 18) + "', " + std::to_string(from) + ", " + std::to_string(to) + ", " +
                 std::to_string(id % 997) + ".25, 'Movimiento número " + std::to_string(id) + "')");
    }
    fill.commit();
  }
  ~BranchFile() {
    db.close();
    fs::remove_all(folder);
  }
  fs::path folder;
  CppSQLite3DB db;
};

void BM_UndoBranchDelete(benchmark::State& state) {
  BranchFile file;
  UndoHistory history;
  const ChangeSubscription listening(file.db.hub(), history);
  for (auto _ : state) {
    state.PauseTiming();
    DeleteAccountBranch(file.db, ReadShownBranch(file.db, 1), AllOfIt());
    state.ResumeTiming();
    if (history.Undo(file.db).result != UndoOutcome::Result::Done) state.SkipWithError("undo refused");
  }
  state.counters["transactions"] = file.db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ACCOUNT_FROM <= 10");
}
BENCHMARK(BM_UndoBranchDelete)->Unit(benchmark::kMillisecond)->Iterations(10);

// The delete as "Eliminar" runs it, with the rows recorded for the undo (1) or
// without a history (0): what the recording costs.
void BM_DeleteBranch(benchmark::State& state) {
  BranchFile file;
  file.db.execDML("ATTACH ':memory:' AS saved");
  file.db.execDML("CREATE TABLE saved.ACCOUNTS AS SELECT * FROM main.ACCOUNTS");
  file.db.execDML("CREATE TABLE saved.DUNRO AS SELECT * FROM main.DUNRO");
  for (auto _ : state) {
    UndoHistory history;
    if (state.range(0) == 1) file.db.hub().Subscribe(history);
    DeleteAccountBranch(file.db, ReadShownBranch(file.db, 1), AllOfIt());
    state.PauseTiming();
    file.db.hub().Unsubscribe(history);
    CppSQLite3Transaction restore(file.db);
    file.db.execDML("DELETE FROM main.ACCOUNTS; DELETE FROM main.DUNRO;"
                    " INSERT INTO main.ACCOUNTS SELECT * FROM saved.ACCOUNTS;"
                    " INSERT INTO main.DUNRO SELECT * FROM saved.DUNRO;");
    restore.commit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteBranch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
