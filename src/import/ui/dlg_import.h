// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "import/csv_records.h"
#include "import/import_writer.h"
#include "import/statement_reader.h"
#include "accounts/account_cache.h"

class CImportRowsModel;
class CPickerShortcuts;
class CSkippedLinesList;
class CTreeComboBox;
class CppSQLite3DB;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

// The import of one bank statement: the file's rows as they would be written,
// every setting of the reading shown as guessed and open to change, the bank
// account, a default counter-account for money in and one for money out, and
// for the chosen rows a counter-account of their own. "Importar" writes the ticked rows and tells the summary; the
// dialog then ends accepted and Summary() says what was written.
class CDlgImport : public QDialog {
  Q_OBJECT

 public:
  // `bytes` is the whole file, `fileName` what the title shows. Reads the
  // accounts; a database error is shown and leaves the pickers empty.
  CDlgImport(CppSQLite3DB& db, const QString& fileName, std::string bytes, QWidget* parent = nullptr);
  ~CDlgImport() override;

  // The rows the user sees, and what the import did once accepted.
  CImportRowsModel* Rows() const { return m_model; }
  const ImportSummary& Summary() const { return m_summary; }
  const StatementOptions& Options() const { return m_options; }

  // The reading's fault as shown (empty when the file reads).
  QString ReadError() const { return m_readError; }

  // The controls, for the tests.
  QComboBox* EncodingBox() const { return m_encoding; }
  QComboBox* DelimiterBox() const { return m_delimiter; }
  QSpinBox* SkipLinesBox() const { return m_skipLines; }
  QCheckBox* HeaderBox() const { return m_hasHeader; }
  QComboBox* DateColumnBox() const { return m_dateColumn; }
  QComboBox* AmountsBox() const { return m_amounts; }
  QComboBox* AmountColumnBox() const { return m_amountColumn; }
  QComboBox* DebitColumnBox() const { return m_debitColumn; }
  QComboBox* DescriptionBox() const { return m_description; }
  QComboBox* BalanceColumnBox() const { return m_balanceColumn; }
  QLabel* BalanceNoteLabel() const { return m_balanceNote; }
  QComboBox* DescriptionSourceBox() const { return m_descriptionSource; }
  QComboBox* DecimalBox() const { return m_decimal; }
  QComboBox* DateOrderBox() const { return m_dateOrder; }
  QLabel* DateNoteLabel() const { return m_dateNote; }
  QComboBox* StatementBox() const { return m_statement; }
  CSkippedLinesList* SkippedList() const { return m_skipped; }
  CTreeComboBox* BankPicker() const { return m_bank; }
  CTreeComboBox* DefaultInPicker() const { return m_defaultIn; }
  CTreeComboBox* DefaultOutPicker() const { return m_defaultOut; }
  CTreeComboBox* RowPicker() const { return m_rowCounter; }
  QTableView* Table() const { return m_table; }
  QLabel* MessageLabel() const { return m_message; }
  QPushButton* ImportButton() const { return m_importButton; }
  QLabel* MemoryLabel() const { return m_memoryNote; }

  // "Importar": checks, asks about rows that would be refused, writes.
  void OnImport();

  // The bank account of the last import of this run, which the next dialog
  // chooses at once: the next statement is usually from the same bank.
  static QString LastBankAccount();
  static void SetLastBankAccount(const QString& name);

 protected:
  // Space on the rows' table ticks the chosen rows.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QGroupBox* BuildReadingBox();
  void FillFromOptions();
  void FillColumnBoxes();
  void ShowFormatControls();
  // The CSV's records for the column names.
  void Split();
  // The file split anew after a change of encoding, delimiter or start; the
  // columns are guessed again for it.
  void Resplit(bool keepStart);
  void OnReadingChanged();
  void OnBankChanged();
  void OnDefaultsChanged();
  // The bank account, defaults and description kept for the statement's
  // account (or file name), chosen at once; and the note that says so.
  void RecallForStatement();
  void KeepForStatement();
  void WidenStateColumn();
  void TellSummary();
  void OnRowSelectionChanged();
  void OnRowCounterChosen();
  void ToggleChosenRows();
  void Reread();
  // Keeps the statement's ending balance for "Conciliar…" of the bank account.
  void KeepStatementEnd(std::int64_t bank) const;
  // The file's accounts, when it holds several, for the user to choose one.
  void ShowAccounts(const StatementRead& read);
  void OnStatementChosen();
  void ShowCounts();
  std::int64_t AccountId(const QString& name) const;
  std::vector<int> SelectedRows() const;

  CppSQLite3DB& m_db;
  QString m_fileName;
  std::string m_bytes;
  StatementOptions m_options;
  CsvRecords m_records;
  CAccountCache m_cache;
  ImportSummary m_summary;
  QString m_readError;
  std::optional<StatementBalance> m_statementBalance;  // of the reading shown
  bool m_filling = false;

  QFormLayout* m_readingForm = nullptr;
  QComboBox* m_encoding = nullptr;
  QComboBox* m_delimiter = nullptr;
  QSpinBox* m_skipLines = nullptr;
  QCheckBox* m_hasHeader = nullptr;
  QComboBox* m_dateColumn = nullptr;
  QComboBox* m_dateOrder = nullptr;
  QLabel* m_dateNote = nullptr;
  QComboBox* m_statement = nullptr;
  CSkippedLinesList* m_skipped = nullptr;
  int m_refusedLines = 0;
  int m_notBookedLines = 0;
  QComboBox* m_amounts = nullptr;
  QComboBox* m_amountColumn = nullptr;
  QComboBox* m_debitColumn = nullptr;
  QComboBox* m_creditColumn = nullptr;
  QComboBox* m_description = nullptr;
  QComboBox* m_balanceColumn = nullptr;
  QLabel* m_balanceNote = nullptr;  // the statement's ending balance, when it gives one
  QComboBox* m_descriptionSource = nullptr;
  QComboBox* m_decimal = nullptr;
  CTreeComboBox* m_bank = nullptr;
  CTreeComboBox* m_defaultIn = nullptr;
  CTreeComboBox* m_defaultOut = nullptr;
  CTreeComboBox* m_rowCounter = nullptr;
  QTableView* m_table = nullptr;
  CImportRowsModel* m_model = nullptr;
  QLabel* m_message = nullptr;
  QPushButton* m_importButton = nullptr;
  QLabel* m_memoryNote = nullptr;
  CPickerShortcuts* m_shortcuts = nullptr;
  QPushButton* m_cancelButton = nullptr;
};
