// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_preview.h"
#include "import/import_writer.h"

class CAccountCache;
class CppSQLite3DB;

// The rows of a statement in the import dialog: a tick beside the row's line in
// the file, the date, the signed amount, the description, the counter-account
// and what stands in the way.
// Duplicates, and possible ones, come unticked; a row without a proposal takes
// the dialog's default counter-account for its direction; the user's own ticks and counter-accounts survive a
// new reading of the file as long as the row is the same.
class CImportRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTick, kDate, kAmount, kDescription, kCounter, kState, kColumnCount };

  CImportRowsModel(CppSQLite3DB& db, const CAccountCache& accounts, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Shows new candidates for `bankAccount` (0: none chosen yet).
  void SetCandidates(std::vector<ImportCandidate> candidates, std::int64_t bankAccount);
  // The counter-accounts of the rows that have neither a proposal nor the
  // user's choice: one for money into the bank, one for money out.
  void SetDefaultCounters(std::int64_t incoming, std::int64_t outgoing);
  // The user's counter-account for some rows.
  void SetCounter(const std::vector<int>& rows, std::int64_t account);
  void SetTicked(int row, bool ticked);

  std::int64_t CounterOf(int row) const;
  std::vector<ImportChoice> Choices() const;
  int TickedCount() const;
  int DuplicateCount(DuplicateKind kind = DuplicateKind::Same) const;
  int RefusedCount() const;  // ticked rows that would be refused

 signals:
  void countsChanged();

 private:
  enum class Source { Proposal, Default, User };
  struct Row {
    ImportCandidate candidate;
    bool ticked = true;
    bool userTicked = false;  // the tick is the user's, not the duplicate rule's
    Source source = Source::Default;
    std::int64_t counter = 0;
    std::optional<std::string> refusal;
  };
  static std::string KeyOf(const StatementRow& row);
  static ImportChoice Choice(const Row& row);
  void Recheck(Row& row) const;
  void RowsChanged(int first, int last);
  QString CounterName(const Row& row) const;
  QString StateText(const Row& row) const;

  CppSQLite3DB& m_db;
  const CAccountCache& m_accounts;
  std::vector<Row> m_rows;
  std::int64_t m_bank = 0;
  std::int64_t m_defaultIn = 0;
  std::int64_t m_defaultOut = 0;
};
