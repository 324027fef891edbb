// SPDX-License-Identifier: GPL-3.0-or-later
// The register of a bank account that a fifth of the big journal moves: its
// load, a state toggled and written, and the running balance after an edit in
// the middle; and the register of a folder, whose branch is read as a whole.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "register/account_register.h"
#include "register/state_writes.h"
#include "support/bank_journal.h"
#include "support/big_journal.h"

namespace {

constexpr std::int64_t kBank = bank_journal::kBank;

const std::string& BankJournal() { return bank_journal::Path(); }

void BM_RegisterLoadBankOfTheMillion(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(BankJournal());
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister accountRegister;
  for (auto _ : state) {
    accountRegister.Load(db, cache, kBank);
    benchmark::DoNotOptimize(accountRegister.Balance());
  }
  state.counters["rows"] = static_cast<double>(accountRegister.Rows().size());
}
BENCHMARK(BM_RegisterLoadBankOfTheMillion)->Unit(benchmark::kMillisecond);

void BM_RegisterLoadBranchOfTheMillion(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::Path());
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister accountRegister;
  for (auto _ : state) {
    accountRegister.Load(db, cache, big_journal::kSubtreeRoot);
    benchmark::DoNotOptimize(accountRegister.Balance());
  }
  state.counters["rows"] = static_cast<double>(accountRegister.Rows().size());
}
BENCHMARK(BM_RegisterLoadBranchOfTheMillion)->Unit(benchmark::kMillisecond);

// Space on a row: the state written as one write of the program (a committed
// transaction on the file) and shown.
void BM_RegisterToggleState(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(BankJournal());
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister accountRegister;
  accountRegister.Load(db, cache, kBank);
  const RegisterRow row = accountRegister.Rows()[accountRegister.Rows().size() / 2];
  EntryState shown = row.state;
  for (auto _ : state) {
    const EntryState next = ToggledState(shown);
    WriteState(db, row.id, row.member, shown, next);
    accountRegister.SetState(row.id, next);
    shown = next;
  }
}
BENCHMARK(BM_RegisterToggleState)->Unit(benchmark::kMillisecond);

// A changed amount in the middle of the register: every balance after it moves.
void BM_RegisterBalanceAfterAnEditInTheMiddle(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(BankJournal());
  CAccountCache cache;
  cache.Reload(db);
  AccountRegister accountRegister;
  accountRegister.Load(db, cache, kBank);
  const RegisterRow& middle = accountRegister.Rows()[accountRegister.Rows().size() / 2];
  JournalEntry before{middle.id, middle.date, 0, 0, 0.0, middle.remark};
  if (middle.charge != 0.0) {
    before.from = middle.member;
    before.to = middle.other;
  } else {
    before.from = middle.other;
    before.to = middle.member;
  }
  before.amount = 10.0;
  JournalEntry after = before;
  for (auto _ : state) {
    after.amount += 0.01;
    benchmark::DoNotOptimize(accountRegister.Apply(before, after));
    before = after;
  }
}
BENCHMARK(BM_RegisterBalanceAfterAnEditInTheMiddle)->Unit(benchmark::kMillisecond);

}  // namespace
