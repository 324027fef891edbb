// SPDX-License-Identifier: GPL-3.0-or-later
// Headless: the account-tree text from 10,000 accounts five levels deep, and
// the reader on that text. The widget side is in ui/picker_load_bench.cpp.
#include <benchmark/benchmark.h>

#include "picker/account_tree_xml.h"
#include "picker/xml_document.h"
#include "picker_accounts.h"

namespace {

CppSQLite3DB& Accounts() {
  static CppSQLite3DB* db = [] {
    auto* opened = new CppSQLite3DB;
    opened->open(":memory:");
    FillPickerAccounts(*opened);
    return opened;
  }();
  return *db;
}

void BM_BuildAccountTreeXml(benchmark::State& state) {
  CppSQLite3DB& db = Accounts();
  for (auto _ : state) benchmark::DoNotOptimize(BuildAccountTreeXml(db));
}
BENCHMARK(BM_BuildAccountTreeXml)->Unit(benchmark::kMillisecond);

// One full scan of ACCOUNTS per account: shows why the grouped form is used.
void BM_BuildAccountTreeXmlPerLevel(benchmark::State& state) {
  CppSQLite3DB& db = Accounts();
  for (auto _ : state) benchmark::DoNotOptimize(BuildAccountTreeXmlPerLevel(db));
}
BENCHMARK(BM_BuildAccountTreeXmlPerLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadAccountTreeXml(benchmark::State& state) {
  const std::string xml = BuildAccountTreeXml(Accounts());
  CXmlDocument document;
  for (auto _ : state) {
    document.Load(xml);
    benchmark::DoNotOptimize(document.Root().ChildCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LoadAccountTreeXml)->Unit(benchmark::kMillisecond);

void BM_BuildAndLoadAccountTreeXml(benchmark::State& state) {
  CppSQLite3DB& db = Accounts();
  CXmlDocument document;
  for (auto _ : state) {
    document.Load(BuildAccountTreeXml(db));
    benchmark::DoNotOptimize(document.Root().ChildCount());
  }
}
BENCHMARK(BM_BuildAndLoadAccountTreeXml)->Unit(benchmark::kMillisecond);

}  // namespace
