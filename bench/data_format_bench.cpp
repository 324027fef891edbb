// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "data/date_text.h"
#include "data/number_text.h"

namespace {

// Times turning numbers and a date into text, one conversion per iteration, with a rate of items
// per second. The three number benchmarks step through the same shared values, so each result is
// an average over short, long and negative numbers; the date benchmark repeats one input.
const NumberSeparators kSpanish{",", "."};

// A spread of sizes so every branch of the grouping is taken.
constexpr double kValues[] = {5, 12.5, 999.99, 1234.5678, 99999.99, 1234567.891, -1234.5, 1234567890.5};

void BM_FormatAmount(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    // The remainder wraps the index: with eight values, i = 8 gives 0 and starts again at 5.
    benchmark::DoNotOptimize(FormatAmount(kValues[i++ % std::size(kValues)], kSpanish));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatAmount);

void BM_FormatFactor(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFactor(kValues[i++ % std::size(kValues)], kSpanish));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFactor);

void BM_AmountLiteral(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AmountLiteral(kValues[i++ % std::size(kValues)]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountLiteral);

void BM_ToStoredDate(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ToStoredDate("05/03/2007"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToStoredDate);

}  // namespace
