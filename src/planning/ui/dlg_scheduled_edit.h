// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "data/sql_value.h"

#include "planning/scheduled_form.h"
#include "transactions/transfer_currencies.h"

class CppSQLite3DB;
class CAmountField;
class CDateField;
class CTreeComboBox;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The editor of one scheduled transaction: the transaction it registers (the
// date is its next occurrence), how often, until when, and whether it is
// registered without asking. Between two currencies it also holds what
// arrives ("Recibido"), proposed at today's factors. "Aceptar" checks the
// form, shows the first rule it breaks and keeps it; otherwise stores the
// template and closes.
class CDlgScheduledEdit : public QDialog {
  Q_OBJECT

 public:
  // `id` 0 edits a new template from `form`; else the stored one of that ID.
  CDlgScheduledEdit(CppSQLite3DB& db, const ScheduledForm& form, std::int64_t id, QWidget* parent);

  ScheduledForm ReadForm() const;
  // The ID stored by the last "Aceptar" (0 before).
  std::int64_t StoredId() const { return m_storedId; }

  CDateField* NextDateField() const { return m_next; }
  CTreeComboBox* FromPicker() const { return m_from; }
  CTreeComboBox* ToPicker() const { return m_to; }
  CAmountField* AmountField() const { return m_amount; }
  // "Recibido": shown while the two accounts' currencies differ.
  CAmountField* ReceivedField() const { return m_received; }
  QLabel* FromAbrLabel() const { return m_fromAbr; }
  QLabel* ToAbrLabel() const { return m_toAbr; }
  QLineEdit* RemarkField() const { return m_remark; }
  QSpinBox* EveryField() const { return m_every; }
  QComboBox* UnitField() const { return m_unit; }
  QCheckBox* LastDayField() const { return m_lastDay; }
  QRadioButton* EndsOnDate() const { return m_endOnDate; }
  QRadioButton* EndsAfterTimes() const { return m_endAfterTimes; }
  CDateField* EndDateField() const { return m_endDate; }
  QSpinBox* TimesField() const { return m_times; }
  QCheckBox* AutomaticField() const { return m_automatic; }

 public slots:
  void accept() override;

 private:
  void BuildControls();
  void Fill(const ScheduledForm& form);
  void FillTransaction(const TransactionForm& transaction);
  void FillSchedule(const ScheduledForm& form);
  void UpdateEnabled();
  // The currencies of the accounts named now: their abbreviations beside the
  // amounts, and the received row while they differ.
  void ShowCurrencies();
  // Puts today's worth of the amount into "Recibido"; the user may overwrite it.
  void ProposeReceived();
  void OnAccountChosen();
  QWidget* Control(ScheduledField field) const;

  CppSQLite3DB& m_db;
  std::int64_t m_id;
  std::int64_t m_storedId = 0;
  std::optional<RowValues> m_shown;  // the template's row when the editor opened
  CDateField* m_next = nullptr;
  CTreeComboBox* m_from = nullptr;
  CTreeComboBox* m_to = nullptr;
  CAmountField* m_amount = nullptr;
  QLabel* m_fromAbr = nullptr;
  CAmountField* m_received = nullptr;
  QLabel* m_toAbr = nullptr;
  QFormLayout* m_fields = nullptr;
  QLayout* m_receivedRow = nullptr;
  TransferCurrencies m_currencies;
  QString m_shownFrom, m_shownTo;  // the accounts m_currencies is of
  bool m_filling = false;  // the form is being filled: no proposal
  QLineEdit* m_remark = nullptr;
  QSpinBox* m_every = nullptr;
  QComboBox* m_unit = nullptr;
  QCheckBox* m_lastDay = nullptr;
  QRadioButton* m_endNever = nullptr;
  QRadioButton* m_endOnDate = nullptr;
  QRadioButton* m_endAfterTimes = nullptr;
  CDateField* m_endDate = nullptr;
  QSpinBox* m_times = nullptr;
  QCheckBox* m_automatic = nullptr;
};
