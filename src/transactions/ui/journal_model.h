// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/journal_edits.h"
#include "transactions/journal_store.h"
#include "widgets/ui/grid_rows.h"

// The journal list's rows for its grid: a JournalStore seen through the grid's
// model interface, its texts formed when drawn. Hidden rows are left out of the
// view, so that filtering a million rows costs one pass over them and no view
// state per row.
class CJournalModel : public CGridRows {
  Q_OBJECT

 public:
  explicit CJournalModel(QObject* parent = nullptr);
  ~CJournalModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  int StoredRowCount() const override { return static_cast<int>(m_store->size()); }
  int ColumnCount() const override { return m_columns; }
  void SetColumnCount(int columns) override;
  void SetStoredRowCount(int rows) override;
  int AppendRow(std::vector<std::string> texts) override;
  void SetText(int row, int column, std::string text) override;
  std::string Text(int row, int column) const override;
  void SetRightAligned(int row, int column, bool right) override;
  bool IsRightAligned(int row, int column) const override;
  void RemoveRow(int row) override;
  void SetHiddenFlag(int row, bool hidden) override;
  bool HiddenFlag(int row) const override;
  int SortRows(int column, bool ascending, int follow) override;
  void SetDeferred(bool deferred) override;
  bool IsDeferred() const override { return m_deferred; }
  bool HasPendingChanges() const override { return m_pending; }
  bool KeepsHiddenRowsInView() const override { return false; }
  int ViewRowOf(int row) const override;
  int DataRowOf(int viewRow) const override;
  void AnnounceHiddenFlags() override { Announce(); }

  const JournalStore& Store() const { return *m_store; }
  // Shows the rows of `store` instead of the ones so far.
  void SetStore(std::unique_ptr<JournalStore> store);
  // Hands the rows over, leaving none.
  std::unique_ptr<JournalStore> TakeStore();
  void AppendEntry(const JournalEntry& entry, std::string_view fromName, std::string_view toName);
  void AppendTexts(const std::vector<std::string>& texts, std::int64_t fromId, std::int64_t toId);
  void ReplaceEntry(int row, const JournalEntry& entry, std::string_view fromName, std::string_view toName);
  void ReplaceTexts(int row, const std::vector<std::string>& texts, std::int64_t fromId, std::int64_t toId);
  // Data rows taken out at once (one announcement).
  void RemoveRows(const std::vector<int>& rows);
  // Shows the rows a filter found; false when the rows changed since.
  bool ApplyMatches(JournalMatches matches);
  // Moves data row `row` to its place in the order the rows are shown in (the
  // last header sort, else date order) and returns the row it became.
  int PlaceRow(int row);
  // The order PlaceRow keeps: the column last sorted by (the date before any
  // sort) and its direction.
  int OrderColumn() const { return m_orderColumn; }
  bool OrderAscending() const { return m_orderAscending; }

  // Runs before every change of the rows but a filter's (a search beside this
  // thread must end first).
  void SetBeforeChange(std::function<void()> hook) { m_beforeChange = std::move(hook); }

  // While recording, every change of the rows is also kept, so that it can be
  // made again on rows that finish loading later.
  void StartRecording();
  JournalEdits StopRecording();

 private:
  bool ValidCell(int row, int column) const;
  // One reset, or a pending one while deferred.
  void Announce();
  // The view row of a data row that just changed in place.
  void AnnounceRowChanged(int row);
  void BeforeChange();
  // Records a row just appended or changed in place (its ID before the change).
  void RecordPut(int row, std::optional<std::int64_t> idBefore, bool appended);
  // Appends a row by `append()`, which puts it in the store: announced at the
  // end of the view, or pending while deferred, and recorded.
  template <class Append>
  void AppendBy(Append append);
  // Changes data row `row`, which exists, by `change(row)`: recorded under the
  // ID it had before and announced.
  template <class Change>
  void ChangeInPlace(int row, Change change);

  std::unique_ptr<JournalStore> m_store;
  int m_orderColumn = kJournalDate;
  bool m_orderAscending = true;
  int m_columns = 0;
  int m_announcedRows = 0;  // the view rows the view was last told about
  bool m_deferred = false;
  bool m_pending = false;
  std::optional<JournalEdits> m_recording;
  std::function<void()> m_beforeChange;
  bool m_inBeforeChange = false;
};
