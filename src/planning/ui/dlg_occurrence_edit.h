// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>

#include "planning/planned_occurrence.h"
#include "planning/scheduled_form.h"
#include "transactions/transfer_currencies.h"

class CppSQLite3DB;
class CAmountField;
class CDateField;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;

// "Modificar antes de registrar": the date, amount and remark of one due
// occurrence, and between two currencies what arrives ("Recibido"), proposed
// again at today's factors when the amount changes. "Aceptar" checks them,
// shows the first rule broken and keeps the dialog; otherwise the occurrence
// holds the values and the dialog closes.
class CDlgOccurrenceEdit : public QDialog {
  Q_OBJECT

 public:
  // `fromName` and `toName` are the occurrence's accounts as the list shows them.
  CDlgOccurrenceEdit(CppSQLite3DB& db, const PlannedOccurrence& occurrence, const std::string& fromName,
                     const std::string& toName, QWidget* parent);

  // The occurrence with the values accepted last.
  const PlannedOccurrence& Occurrence() const { return m_occurrence; }

  CDateField* DateField() const { return m_date; }
  CAmountField* AmountField() const { return m_amount; }
  CAmountField* ReceivedField() const { return m_received; }
  QLabel* FromAbrLabel() const { return m_fromAbr; }
  QLabel* ToAbrLabel() const { return m_toAbr; }
  QLineEdit* RemarkField() const { return m_remark; }

 public slots:
  void accept() override;

 private:
  void BuildControls();
  void ProposeReceived();
  TransactionForm ReadForm() const;
  QWidget* Control(ScheduledField field) const;

  PlannedOccurrence m_occurrence;
  TransferCurrencies m_currencies;
  CDateField* m_date = nullptr;
  CAmountField* m_amount = nullptr;
  QLabel* m_fromAbr = nullptr;
  CAmountField* m_received = nullptr;
  QLabel* m_toAbr = nullptr;
  QLineEdit* m_remark = nullptr;
};
