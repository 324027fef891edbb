// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/database_file.h"
#include "data/date_text.h"
#include "data/number_text.h"

namespace fs = std::filesystem;

namespace {

// Times writing and reading journal rows through the SQLite wrapper, on database files in a
// scratch folder. Both benchmarks use the same row generator: one times it on a new file per
// iteration, the other runs it once as preparation and then times full reads by column name.
constexpr int kRows = 100000;

// A scratch folder for the benchmark's files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "dunro-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    // The error_code form reports a failed removal without throwing, which matters in a
    // destructor.
    fs::remove_all(m_path, error);
  }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Inserts kRows journal rows the way the transaction editor does, one
// statement each, inside one transaction scope.
void InsertRows(CppSQLite3DB& db) {
  CppSQLite3Transaction transaction(db);
  for (int id = 1; id <= kRows; ++id) {
    // Days stay within 1 to 28, so the date exists in every month: id 28 gives day 1, month 5,
    // year 2003.
    const std::string date = ToStoredDate(FieldDateText(1 + id % 28, 1 + id % 12, 2000 + id % 25));
    // The source account is 1 to 40 and the target 41 to 80, so the two never match.
    const std::string sql = "INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", ?, " + std::to_string(1 + id % 40) +
                            ", " + std::to_string(41 + id % 40) + ", " + AmountLiteral(id * 1.37) + ", ?)";
    // The remark holds an apostrophe; as a bound value it needs no escaping in the SQL.
    db.execDML(sql, {date, "Compra n.º " + std::to_string(id) + " en L'Épicerie"});
  }
  transaction.commit();
}

void BM_InsertDunroRows(benchmark::State& state) {
  ScratchFolder folder;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CppSQLite3DB db;
    OpenDatabase(db, folder.file("insert" + std::to_string(++round) + ".db"));
    state.ResumeTiming();
    InsertRows(db);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertDunroRows)->Unit(benchmark::kMillisecond);

void BM_ReadDunroRowsByName(benchmark::State& state) {
  // Declared before the database, so it is destroyed after it.
  ScratchFolder folder;
  CppSQLite3DB db;
  OpenDatabase(db, folder.file("read.db"));
  InsertRows(db);
  long long checksum = 0;
  for (auto _ : state) {
    int rows = 0;
    for (CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO ORDER BY ID"); !q.eof(); q.nextRow()) {
      // Adding every field to the checksum keeps the reads from being optimized away.
      checksum += q.getIntField("ID") + q.getIntField("ACCOUNT_FROM") + q.getIntField("ACCOUNT_TO");
      checksum += static_cast<long long>(q.getFloatField("AMOUNT"));
      checksum += static_cast<long long>(q.getStringField("ID_DATE").size() + q.getStringField("OBS").size());
      ++rows;
    }
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadDunroRowsByName)->Unit(benchmark::kMillisecond);

}  // namespace
