// SPDX-License-Identifier: GPL-3.0-or-later
// Remark completion over a lifetime journal: the index built from the list's
// 1,000,000 rows once after a change, and each keystroke's question.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "support/big_journal.h"
#include "transactions/journal_load.h"
#include "transactions/remark_index.h"

namespace {

const NumberSeparators kSpanish{",", "."};

const JournalStore& BigStore() {
  static std::unique_ptr<JournalStore> store = [] {
    CppSQLite3DB db;
    db.openReadOnly(big_journal::Path());
    CAccountCache cache;
    cache.Reload(db);
    return LoadJournalStore(db, cache, kSpanish);
  }();
  return *store;
}

// A million transactions whose remarks are mostly their own (300,000 of them),
// accented as people write them: the hardest index to ask.
const RemarkIndex& VariedIndex() {
  static const RemarkIndex index = [] {
    RemarkIndex built;
    const char* shops[] = {"Cafetería", "Supermercado Día", "Farmacia", "Gasolinera", "Librería", "Panadería"};
    for (int id = 1; id <= 1000000; ++id) {
      const std::string remark = std::string(shops[id % 6]) + " compra nº " + std::to_string(id % 300000);
      const std::string date = "20" + std::to_string(10 + id % 15) + "-0" + std::to_string(1 + id % 9) + "-1" +
                               std::to_string(id % 10);
      built.Add(remark, date, id, 1 + id % 500, 1 + (id * 7) % 500, (id % 9000) / 100.0);
    }
    built.Finish();
    return built;
  }();
  return index;
}

// The index built from the list, as at the first keystroke after a change.
void BM_RemarkIndexFromTheList(benchmark::State& state) {
  const JournalStore& store = BigStore();
  for (auto _ : state) {
    RemarkIndex index = IndexRemarks(store);
    benchmark::DoNotOptimize(index.size());
  }
  state.counters["rows"] = static_cast<double>(store.size());
}
BENCHMARK(BM_RemarkIndexFromTheList)->Unit(benchmark::kMillisecond);

// One keystroke's question, typing a remark letter by letter: the first
// letters match a sixth of 300,000 remarks each.
void BM_RemarkCompletionKeystroke(benchmark::State& state) {
  const RemarkIndex& index = VariedIndex();
  const char* typed[] = {"c", "ca", "caf", "cafeteria", "cafetería compra nº 1", "s", "su", "supermercado dia c"};
  std::size_t i = 0;
  for (auto _ : state) {
    std::vector<const RemarkUse*> offered = index.Suggest(typed[i++ % std::size(typed)], 8);
    benchmark::DoNotOptimize(offered.data());
  }
  state.counters["remarks"] = static_cast<double>(index.size());
}
BENCHMARK(BM_RemarkCompletionKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
