// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_refresh.h"

namespace {

constexpr int kAccountsPage = 1;
constexpr int kCurrenciesPage = 2;
constexpr int kStatisticsPage = 3;

}  // namespace

RefreshPlan PlanRefresh(int pageLeft, const RefreshState& state) {
  RefreshPlan plan;
  switch (pageLeft) {
    case kAccountsPage:
      // The flag stays raised, so every later departure repeats this.
      if (state.accountsChanged) {
        plan.markEditorStale = state.editorCreated;
        plan.reloadList = true;
        plan.rebuildStatsPicker = true;
      }
      break;
    case kCurrenciesPage:
      // The cache holds each account's conversion factor, which the statistics
      // use; their currency list must offer what now exists, or a new user could
      // not run the statistics before a restart.
      if (state.currenciesChanged) {
        plan.reloadAccountCache = true;
        plan.refreshStatsCurrencies = true;
        plan.clearCurrenciesChanged = true;
      }
      break;
    case kStatisticsPage:
      plan.closeOpenPicker = true;
      break;
    default:
      break;
  }
  return plan;
}
