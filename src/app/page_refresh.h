// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What leaving a page refreshes, decided from the flags at the moment of the
// switch. Pages are numbered as in the page list: 0 Transacciones, 1 Cuentas,
// 2 Monedas, 3 Estadísticas; -1 before any page was shown.
struct RefreshPlan {
  bool markEditorStale = false;     // the editor reloads shortcuts and pickers at its next opening
  bool reloadList = false;          // the Transacciones page reloads its list
  bool rebuildStatsPicker = false;  // the Estadísticas page rebuilds its account picker
  bool reloadAccountCache = false;  // the Transacciones page reloads its account cache
  bool refreshStatsCurrencies = false;  // the Estadísticas page refills its currency list
  bool clearCurrenciesChanged = false;
  bool closeOpenPicker = false;     // an open drop-down tree is hidden

  bool operator==(const RefreshPlan&) const = default;
};

struct RefreshState {
  bool accountsChanged = false;    // raised by the Cuentas page, never cleared by the refresh
  bool editorCreated = false;
  bool currenciesChanged = false;  // raised by the Monedas page, cleared once handled
};

// Returns the refresh for leaving `pageLeft`. Only one case applies per switch.
RefreshPlan PlanRefresh(int pageLeft, const RefreshState& state);
