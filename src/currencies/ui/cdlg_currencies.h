// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "currencies/currency_list.h"

class CGrid;
class CPageRefresh;
class CppSQLite3DB;
class QPushButton;

// The Monedas page: the list of currencies and the buttons to add, change and
// delete one. The list follows the change hub: whatever stores, deletes or
// undoes a currency, here or elsewhere, the list shows it, keeping the
// selected currency selected.
class CDlgCurrencies : public QWidget {
  Q_OBJECT

 public:
  // Sets the grid up and loads the list. Throws CppSQLite3Exception.
  explicit CDlgCurrencies(CppSQLite3DB& db, QWidget* parent = nullptr);

  // The grid row of the last reported selection; 0 for none.
  int SelectedRow() const { return m_nSelRow; }
  // Selects the row of the currency of that ID; false when the list lacks it.
  bool SelectCurrency(std::int64_t id);

  CGrid* Grid() const { return m_grid; }
  QPushButton* NewButton() const { return m_new; }
  QPushButton* ModifyButton() const { return m_modify; }
  QPushButton* DeleteButton() const { return m_delete; }

  // "Nueva Moneda": runs the editor in new mode; the currency it stores is
  // shown selected.
  void OnNewCurrency();
  // "Modif. Moneda": runs the editor on the selected currency; message 148
  // without a selection.
  void OnModifyCurrency();
  // "Eliminar Moneda": asks 147 and deletes the selected currency; message
  // 148 without a selection.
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
  // The currency ID of the selected row, if any.
  std::optional<std::int64_t> SelectedId() const;
  // After a write refused because a row was stale: the list as the file holds it.
  void ReloadAfterStaleRow();

  CppSQLite3DB& m_db;
  CGrid* m_grid = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
  CPageRefresh* m_refresh = nullptr;  // owned by the page
  int m_nSelRow = 0;
  bool m_bLoading = false;
};
