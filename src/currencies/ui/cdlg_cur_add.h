// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>

#include "currencies/currency_entry.h"

class CAmountField;
class CppSQLite3DB;
class StaleRowError;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The currency editor, run modally by the Monedas page: new mode, or modify
// mode (mode 1) on one currency ID. OK checks the entries and writes the row
// through the core, then says what it wrote; Cancel, Escape and the close box
// write nothing. The change hub tells the pages of the write; the editor's
// signals only say which row to show.
class CDlgCurAdd : public QDialog {
  Q_OBJECT

 public:
  // Fills the fields from the row in modify mode. Throws CppSQLite3Exception.
  CDlgCurAdd(CppSQLite3DB& db, int mode, std::int64_t currencyId, QWidget* parent = nullptr);

  QLineEdit* NameField() const { return m_name; }
  QLineEdit* AbrField() const { return m_abr; }
  QCheckBox* DefaultBox() const { return m_default; }
  CAmountField* ConversionField() const { return m_conversion; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

  // OK: the first failing check is shown with the focus on its control and the
  // dialog stays open; otherwise the row is written, saved() is emitted and
  // the dialog closes.
  void accept() override;
  void done(int result) override;

 signals:
  // The currency of that ID is in the file as the user entered it.
  void saved(std::int64_t id);
  // A save was refused because another program changed or deleted the row;
  // the entries stay, aimed at what the file holds now.
  void staleRowFound();
  // The editor is closed, whether it saved or not.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void FillFrom(const CurrencyEntry& entry);
  // Says why the save was refused and aims the entries at what the file holds now.
  void OnStaleRow(const StaleRowError& stale);
  CurrencyEntry Entry() const;
  QWidget* Control(CurrencyControl control) const;

  CppSQLite3DB& m_db;
  CurrencyTarget m_target;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_abr = nullptr;
  QCheckBox* m_default = nullptr;
  CAmountField* m_conversion = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};
