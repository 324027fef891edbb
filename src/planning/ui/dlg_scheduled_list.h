// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "data/sql_value.h"

#include "planning/scheduled_template.h"

class CppSQLite3DB;
class CGrid;
class QPushButton;

// "Programadas": the scheduled transactions with their next date, accounts,
// amount, remark and repetition; "Nueva", "Modificar" and "Eliminar". A
// template that can never register (an account deleted, no date) is marked in
// its Estado column.
class CDlgScheduledList : public QDialog {
  Q_OBJECT

 public:
  CDlgScheduledList(CppSQLite3DB& db, QWidget* parent);

  // Reads the templates again. Throws CppSQLite3Exception.
  void Reload();

  void OnNew();
  void OnModify();
  void OnDelete();

  CGrid* Grid() const { return m_grid; }
  QPushButton* NewButton() const { return m_new; }
  QPushButton* ModifyButton() const { return m_modify; }
  QPushButton* DeleteButton() const { return m_delete; }

 private:
  // The template of the selected row, or nullptr.
  const ScheduledTemplate* Selected() const;
  void SelectId(std::int64_t id);
  // False, after telling the user and reading the list again, when another
  // program changed or deleted the template since the list showed it.
  bool StillAsShown(std::int64_t id);

  CppSQLite3DB& m_db;
  std::vector<ScheduledTemplate> m_templates;  // in the grid's first order
  std::map<std::int64_t, std::optional<RowValues>> m_shown;  // each template's row as read for the grid
  CGrid* m_grid = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
};
