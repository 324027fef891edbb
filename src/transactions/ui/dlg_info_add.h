// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>
#include <string_view>
#include <string>

#include "accounts/shortcut_table.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"
#include "transactions/transaction_form.h"
#include "transactions/transfer_currencies.h"

class CppSQLite3DB;
class CDateField;
class CAmountField;
class CRemarkEdit;
class CTreeComboBox;
class StaleRowError;
class QCompleter;
class QLabel;
class QStringListModel;
class QPushButton;

// The transaction editor: date, source and destination account (pickers or
// shortcut keys), amount and remark. Owned by the Transacciones page, created
// once and then shown and hidden; a top-level window of its own, because the
// page disables the main window while it is shown.
class CDlgInfoAdd : public QDialog {
  Q_OBJECT

 public:
  // What the editor asks of the journal it writes into: the remarks used before.
  class RemarkSource {
   public:
    virtual ~RemarkSource() = default;
    virtual std::vector<std::string> SuggestRemarks(std::string_view typed, std::size_t limit) = 0;
    virtual std::optional<JournalRow> LatestUseOfRemark(std::string_view remark) = 0;
  };

  // `page` is the page it serves: the editor stands above its window and
  // offers the remarks `remarks` knows.
  CDlgInfoAdd(CppSQLite3DB& db, QWidget& page, RemarkSource& remarks);
  ~CDlgInfoAdd() override;

  // First load: the shortcut table, the pickers, and in modify mode the form
  // from the row handed over. Throws CppSQLite3Exception.
  void Create();
  // Rebuilds the shortcut table. Throws CppSQLite3Exception.
  void LoadShortcuts();
  // Fills both pickers from one fresh account-tree text. Throws CppSQLite3Exception.
  void LoadAccountTree();
  // Empties the form for a new transaction, with today's date.
  void ResetForNew();
  // Keeps the texts of the list row being changed, and the transaction as it
  // was chosen: the save only writes while the file still holds that row.
  void SetFromRow(const QString& storedDate, const QString& from, const QString& to, const QString& amount,
                  const QString& remark, const QString& id, ChosenTransaction chosen);
  // Puts the kept texts into the controls.
  void FillFromRow();

  // "Aceptar": checks the rules, shows the first that fails and keeps the form;
  // otherwise writes the transaction, reports it saved and closes.
  void OnOk();
  // "Cancelar" and Escape: closes and writes nothing.
  void OnCancel();

  // What the controls hold, as the rules and the store read it.
  TransactionForm ReadForm() const;
  const CShortcutTable& Shortcuts() const { return m_shortcuts; }

  CDateField* DateField() const { return m_date; }
  CTreeComboBox* FromPicker() const { return m_from; }
  CTreeComboBox* ToPicker() const { return m_to; }
  CAmountField* AmountField() const { return m_amount; }
  // "Recibido": shown while the two accounts' currencies differ.
  CAmountField* ReceivedField() const { return m_received; }
  QLabel* FromAbrLabel() const { return m_fromAbr; }
  QLabel* ToAbrLabel() const { return m_toAbr; }
  CRemarkEdit* RemarkField() const { return m_remark; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }
  QPushButton* ScheduleButton() const { return m_schedule; }

  // What "Programar…" does with the transaction the form shows (makes a
  // scheduled transaction of it); none hides the button.
  void SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action);

  // True while serving "Modificar", false for "Nuevo"; set by the page before each opening.
  void SetModifying(bool modifying) { m_modify = modifying; }
  bool Modifying() const { return m_modify; }

 signals:
  // The transaction of that ID is in the file as the user entered it.
  void saved(std::int64_t id);
  // The save found the row changed or gone; the entries stay.
  void staleRowFound();
  // The editor is hidden again.
  void closed();

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Minimised on its own, the editor comes straight back: the main window
  // behind it is disabled and could not be used to reach it.
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void FocusField(FormField field);
  void FillPicker(CTreeComboBox* picker, const QString& name);
  void Close();
  // The save found the row changed or gone: says so, has the page reload and
  // keeps the entries, now aimed at what the file holds.
  void OnStaleRow(const StaleRowError& stale);
  // The currencies of the accounts named now: their abbreviations beside the
  // amounts, and the received field while they differ.
  void ShowCurrencies();
  // Puts today's worth of the amount into "Recibido"; the user may overwrite it.
  void ProposeReceived();
  void OnAccountChosen();
  void LayOutAmounts(bool withReceived);
  // The remarks used before, offered as the remark is typed; a chosen one fills
  // Desde, Hacia and Monto from its latest transaction where they are empty.
  void SetUpRemarkCompletion();
  void OfferRemarks();
  void ChooseRemark(const QString& remark);

  CppSQLite3DB& m_db;
  QWidget& m_page;
  RemarkSource& m_remarks;
  bool m_modify = false;
  CShortcutTable m_shortcuts;

  QString m_storedDate, m_fromName, m_toName, m_amountText, m_remarkText, m_id;
  std::optional<ChosenTransaction> m_chosen;

  CDateField* m_date = nullptr;
  CTreeComboBox* m_from = nullptr;
  CTreeComboBox* m_to = nullptr;
  CAmountField* m_amount = nullptr;
  QLabel* m_fromAbr = nullptr;
  QLabel* m_receivedLabel = nullptr;
  CAmountField* m_received = nullptr;
  QLabel* m_toAbr = nullptr;
  CRemarkEdit* m_remark = nullptr;
  TransferCurrencies m_currencies;
  QString m_shownFrom, m_shownTo;  // the accounts m_currencies is of
  bool m_filling = false;  // the form is being filled: no proposal
  bool m_choosingRemark = false;
  QCompleter* m_completer = nullptr;
  QStringListModel* m_remarkList = nullptr;
  QString m_lastDate;      // the date of the last new transaction saved in this run
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_schedule = nullptr;
  std::function<void(const TransactionForm&, QWidget*)> m_scheduleAction;
};
