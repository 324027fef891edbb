// SPDX-License-Identifier: GPL-3.0-or-later
// The widget side of filling a picker: LoadFromXml of the text of 10,000 accounts
// five levels deep into the drop-down tree (the text is built once, outside).
#include <benchmark/benchmark.h>

#include "picker/account_tree_xml.h"
#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"
#include "picker_accounts.h"

namespace {

const std::string& AccountText() {
  static const std::string text = [] {
    CppSQLite3DB db;
    db.open(":memory:");
    FillPickerAccounts(db);
    return BuildAccountTreeXml(db);
  }();
  return text;
}

void BM_PickerLoadFromXml(benchmark::State& state) {
  const std::string& xml = AccountText();
  CTreeComboBox picker;
  for (auto _ : state) {
    picker.LoadFromXml(xml);
    benchmark::DoNotOptimize(picker.Tree()->topLevelItemCount());
  }
}
BENCHMARK(BM_PickerLoadFromXml)->Unit(benchmark::kMillisecond);

// Reloading replaces the items of a tree that was shown and had a branch open.
void BM_PickerReloadAfterSelect(benchmark::State& state) {
  const std::string& xml = AccountText();
  CTreeComboBox picker;
  picker.LoadFromXml(xml);
  for (auto _ : state) {
    picker.SetText("Cuenta 9999");
    picker.LoadFromXml(xml);
  }
}
BENCHMARK(BM_PickerReloadAfterSelect)->Unit(benchmark::kMillisecond);

}  // namespace
