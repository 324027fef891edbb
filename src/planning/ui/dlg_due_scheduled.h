// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <vector>

#include "planning/planned_occurrence.h"

class CppSQLite3DB;
class CGrid;
class QPushButton;

// The scheduled transactions due up to today that wait for the user: each one
// registered ("Registrar", after "Modificar…" if its date, amount or remark
// should differ) or skipped ("Saltar"), one by one or all at once. A
// template's occurrences go in date order. Every action is written at once;
// "Cerrar" leaves the rest for the next start.
class CDlgDueScheduled : public QDialog {
  Q_OBJECT

 public:
  CDlgDueScheduled(CppSQLite3DB& db, std::vector<PlannedOccurrence> due, QWidget* parent);

  void OnRegister();
  void OnSkip();
  void OnModify();
  void OnRegisterAll();
  void OnSkipAll();

  const std::vector<PlannedOccurrence>& Pending() const { return m_due; }
  CGrid* Grid() const { return m_grid; }

 private:
  void Fill();
  // Registers or skips the occurrences at these indexes of m_due.
  void Handle(const std::vector<size_t>& indexes, bool registered);
  // The index in m_due of the selected row; none when nothing is selected or
  // an earlier occurrence of its template is still pending (said to the user).
  std::optional<size_t> SelectedInOrder();

  CppSQLite3DB& m_db;
  std::vector<PlannedOccurrence> m_due;
  CGrid* m_grid = nullptr;
};
