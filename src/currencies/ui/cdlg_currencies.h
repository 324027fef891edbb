// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "currencies/currency_list.h"

class CGrid;
class CppSQLite3DB;
class QPushButton;

// The Monedas page: the list of currencies and the buttons to add, change and
// delete one. Every action ends with a reload and raises the currencies-changed
// flag, which the main window reads and clears when the user leaves the page.
class CDlgCurrencies : public QWidget {
  Q_OBJECT

 public:
  // Sets the grid up and loads the list. Throws CppSQLite3Exception.
  explicit CDlgCurrencies(CppSQLite3DB& db, QWidget* parent = nullptr);

  bool CurrenciesChanged() const { return m_bCurrenciesChanged; }
  void ClearCurrenciesChanged() { m_bCurrenciesChanged = false; }

  // The grid row of the last reported selection; 0 for none.
  int SelectedRow() const { return m_nSelRow; }

  CGrid* Grid() const { return m_grid; }
  QPushButton* NewButton() const { return m_new; }
  QPushButton* ModifyButton() const { return m_modify; }
  QPushButton* DeleteButton() const { return m_delete; }

  // Reloads the list after a change made elsewhere (an undo) and raises the
  // currencies-changed flag, as the page's own actions do. Throws CppSQLite3Exception.
  void ReloadChanged() { ReloadAfterChange(); }

  // "Nueva Moneda": runs the editor in new mode, then reloads.
  void OnNewCurrency();
  // "Modif. Moneda": runs the editor on the selected currency, then reloads;
  // message 148 without a selection.
  void OnModifyCurrency();
  // "Eliminar Moneda": asks 147 and deletes the selected currency, then
  // reloads; message 148 without a selection.
  void OnDeleteCurrency();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void SetUpGrid();
  void LoadList();
  void LayOut(int cx, int cy);
  bool HasSelection() const;
  // The selected row as chosen; none (after telling why and reloading) when the
  // file no longer holds what it shows.
  std::optional<ChosenCurrency> ChooseSelected();
  void RunEditor(int mode, std::int64_t id);
  void ReloadAfterChange();

  CppSQLite3DB& m_db;
  CGrid* m_grid = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
  int m_nSelRow = 0;
  bool m_bCurrenciesChanged = false;
  bool m_bLoading = false;
};
