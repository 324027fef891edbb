// SPDX-License-Identifier: GPL-3.0-or-later
// The bank-statement import: a 10,000-row statement read and previewed (the
// reader's guess, the reading, duplicates and counter-account proposals), and
// imported in one transaction with the undo history listening, as in the program.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/cppsqlite3_db.h"
#include "import/import_preview.h"
#include "import/import_writer.h"
#include "import/ofx_reader.h"
#include "import/statement_reader.h"
#include "support/big_journal.h"
#include "support/statement_fixture.h"
#include "accounts/account_cache.h"
#include "undo/undo_history.h"

namespace {

constexpr int kRows = 10000;
constexpr int kJournal = 50000;

// A file (not memory): the import's commit is then the durable one the user waits for.
std::string FreshBankFile(const char* name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove(path);
  CppSQLite3DB db;
  db.open(path);
  statement_bench::FillBankJournal(db, kJournal);
  return path;
}

std::vector<ImportCandidate> ReadAndPreview(CppSQLite3DB& db, const CAccountCache& accounts, const std::string& bytes,
                                            std::int64_t bank) {
  const StatementRead read = ReadStatement(bytes, GuessStatement(bytes));
  if (!read.ok()) throw std::runtime_error(read.error->message);
  return PreviewImport(db, accounts, read.rows, bank);
}

void ReadAndPreviewBench(benchmark::State& state, const std::string& bytes) {
  static const std::string path = FreshBankFile("dunro_bench_import_preview.db");
  CppSQLite3DB db;
  db.open(path);
  CAccountCache accounts;
  accounts.Reload(db);
  size_t duplicates = 0;
  for (auto _ : state) {
    const std::vector<ImportCandidate> candidates = ReadAndPreview(db, accounts, bytes, statement_bench::kBank);
    duplicates = static_cast<size_t>(std::count_if(candidates.begin(), candidates.end(),
                                                   [](const ImportCandidate& c) { return c.IsDuplicate(); }));
  }
  state.counters["duplicates"] = static_cast<double>(duplicates);
}

void BM_ImportReadAndPreviewCsv10000Rows(benchmark::State& state) {
  ReadAndPreviewBench(state, statement_bench::Csv(kRows));
}
BENCHMARK(BM_ImportReadAndPreviewCsv10000Rows)->Unit(benchmark::kMillisecond);

void BM_ImportReadAndPreviewQif10000Rows(benchmark::State& state) {
  ReadAndPreviewBench(state, statement_bench::Qif(kRows));
}
BENCHMARK(BM_ImportReadAndPreviewQif10000Rows)->Unit(benchmark::kMillisecond);

// OFX at three sizes, so that a cost growing faster than the file shows.
void BM_ImportReadAndPreviewOfx(benchmark::State& state) {
  ReadAndPreviewBench(state, statement_bench::Ofx(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportReadAndPreviewOfx)->Arg(1000)->Arg(5000)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ImportReadAndPreviewOfxTagPerLine(benchmark::State& state) {
  ReadAndPreviewBench(state, statement_bench::OfxTagPerLine(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportReadAndPreviewOfxTagPerLine)->Arg(1000)->Arg(5000)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The OFX reader alone (libofx and the checks around it), without the preview.
void BM_ImportReadOfx(benchmark::State& state) {
  const std::string bytes = statement_bench::Ofx(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const StatementRead read = ReadOfx(bytes);
    if (!read.ok() || read.rows.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("not read");
  }
}
BENCHMARK(BM_ImportReadOfx)->Arg(1000)->Arg(5000)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The longest statement the reader takes, written so that it cannot go to
// libofx in pieces (a tag with a dot in every movement): the longest a reading
// can keep the wait window up, and the longest "Detener" may take to end it.
void BM_ImportReadOfxUncut(benchmark::State& state) {
  std::string bytes = statement_bench::Ofx(static_cast<int>(state.range(0)));
  for (size_t at = bytes.find("<FITID>"); at != std::string::npos; at = bytes.find("<FITID>", at + 20))
    bytes.insert(at, "<INTU.BID>1");
  for (auto _ : state) {
    const StatementRead read = ReadOfx(bytes);
    if (!read.ok() || read.rows.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("not read");
  }
}
BENCHMARK(BM_ImportReadOfxUncut)->Arg(5000)->Arg(kMaxOfxMovements)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each letter beyond ASCII costs libofx's SGML parser an error report of its own.
void BM_ImportReadAndPreviewOfxAccented(benchmark::State& state) {
  ReadAndPreviewBench(state, statement_bench::OfxTagPerLine(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_ImportReadAndPreviewOfxAccented)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The same CSV against the million-transaction journal: the proposals read every remark.
void BM_ImportReadAndPreviewCsv10000RowsMillionJournal(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::Path());
  CAccountCache accounts;
  accounts.Reload(db);
  const std::string bytes = statement_bench::Csv(kRows);
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndPreview(db, accounts, bytes, big_journal::kSubtreeRoot));
}
BENCHMARK(BM_ImportReadAndPreviewCsv10000RowsMillionJournal)->Unit(benchmark::kMillisecond);

void BM_ImportWrite10000Rows(benchmark::State& state) {
  static const std::string path = FreshBankFile("dunro_bench_import_write.db");
  CppSQLite3DB db;
  db.open(path);
  CAccountCache accounts;
  accounts.Reload(db);
  std::vector<ImportChoice> choices;
  for (const ImportCandidate& candidate : ReadAndPreview(db, accounts, statement_bench::Csv(kRows), 1))
    choices.push_back({candidate.row, candidate.counterAccount != 0 ? candidate.counterAccount : 2, true, false});
  for (auto _ : state) {
    state.PauseTiming();
    UndoHistory history;
    db.hub().Subscribe(history);
    state.ResumeTiming();
    const ImportSummary summary = WriteImport(db, accounts, statement_bench::kBank, choices);
    state.PauseTiming();
    if (summary.imported != kRows) state.SkipWithError("not every row was written");
    db.hub().Unsubscribe(history);
    db.execDML("DELETE FROM DUNRO WHERE ID > " + std::to_string(kJournal));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportWrite10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
