// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "transactions/transaction_form.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_cache.h"
#include "transactions/current_journal.h"
#include "transactions/journal_currency.h"
#include "transactions/journal_entry.h"
#include "transactions/journal_rows.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/transaction_editor_host.h"
#include "transactions/remark_index.h"

class CppSQLite3DB;
class CAfterFirstPaint;
class CDlgInfoAdd;
class CGrid;
class CJournalFilterRunner;
class CJournalLoader;
class JournalStore;
class CJournalModel;
class QLabel;
class QLineEdit;
class QPushButton;

// How the page reads the journal when it is created: all of it before it shows
// (Full), or the first screenful at once and the rest on a thread of its own
// while the page is already usable (Progressive, for a file on disk).
enum class JournalStart { Full, Progressive };

// The Transacciones page: the journal in a grid with a filter above it, the
// buttons that create, change and delete a transaction, and the transaction
// editor it owns.
class CDunroDlg : public QWidget, public CDlgInfoAdd::RemarkSource, public CurrentJournal {
  Q_OBJECT

 public:
  // Loads the list, naming the accounts from `accounts` (the program's account
  // cache, kept fresh by the change hub); a database error is shown and leaves
  // it empty.
  CDunroDlg(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent = nullptr,
            JournalStart start = JournalStart::Full);
  ~CDunroDlg() override;

  const CAccountCache& AccountCache() const { return m_accounts; }
  // Rebuilds the grid from the database in date order, every row visible (the
  // filter text stays). Throws CppSQLite3Exception; the grid is left empty then.
  void ReloadList();
  // Reloads the list after another program's change, keeping what the user
  // looks at: the selected transaction (by ID, while it exists), the filter and
  // the scroll position. Throws CppSQLite3Exception.
  void ReloadKeepingView();
  // True while the rows after the first screenful are still being read.
  bool ListLoading() const;
  // The list's rows when they hold every transaction as the file does now.
  const JournalStore* CurrentStore() override;
  // True while the filter is still to show the rows of the text typed last.
  bool FilterBusy() const;
  // What row `row` of the grid (1 on) holds as read or written: none for the
  // header and past the end.
  std::optional<JournalEntry> RowEntry(int row) const;
  // Brings the rows of these transactions in line with the file after a change
  // made elsewhere (an import, an undo), as the editor and "Eliminar" do for
  // one: a row still there is rewritten, or added when the list lacks it, and
  // either takes its place in the list's order; a row gone is taken out. The
  // last row still there is selected and scrolled into view.
  // Throws CppSQLite3Exception.
  void ShowTransactions(const std::vector<std::int64_t>& ids);

  // After a write refused because the row was stale: reloads the list and
  // leaves nothing selected (the ID may now name another transaction).
  void ReloadAfterStaleRow();

  // The remarks used before that begin with `typed` (case and accents aside),
  // the most recent first, at most `limit`.
  std::vector<std::string> SuggestRemarks(std::string_view typed, std::size_t limit) override;
  // The source, destination and amount text of the latest transaction with
  // exactly that remark, as the list shows them; none when there is none.
  // The index is built once per list read, then follows the rows this page
  // puts; a deleted transaction's remark is still offered.
  std::optional<JournalRow> LatestUseOfRemark(std::string_view remark) override;

  bool EditorCreated() const { return m_editor->Created(); }
  bool EditorStale() const { return m_editor->Stale(); }
  // Grid row of the last selection notification; 0 (the header) is none.
  int SelectedRow() const { return m_nSelRow; }

  // What "Importar…" runs: reads a statement into the journal and returns the
  // IDs it wrote, which the page then shows. Given by the application; the
  // button does nothing without it.
  using ImportAction = std::function<std::vector<std::int64_t>(QWidget* parent)>;
  void SetImportAction(ImportAction action) { m_import = std::move(action); }
  // What to ask before a transaction is changed or deleted (that it is
  // reconciled with a bank statement), empty when nothing; given by the
  // application, which knows where the states are kept. Throws
  // CppSQLite3Exception. Without it nothing more is asked.
  using ChangeWarning = std::function<std::string(std::int64_t id)>;
  void SetChangeWarning(ChangeWarning warning);
  // True while the page writes transactions itself (its editor is shown, it
  // deletes or imports): those rows it shows on its own.
  bool Writing() const { return m_writing || m_editor->Shown(); }

  // The editor reloads its shortcuts and pickers before it is next shown.
  void MarkEditorStale() { m_editor->MarkStale(); }

  // The buttons' actions, each guarded against database errors.
  void OnNew();
  void OnModify();
  void OnDelete();
  // "Importar…": a bank statement into the journal.
  void OnImport();

  // What "Programadas…" opens (the scheduled transactions), and what the
  // editor's "Programar…" does with the transaction it shows; given by the
  // application, which knows where the planning lives. Without them neither
  // button shows.
  struct PlanningActions {
    std::function<void(QWidget* parent)> openScheduled;
    std::function<void(const TransactionForm& form, QWidget* parent)> schedule;
  };
  void SetPlanningActions(PlanningActions actions);

  CGrid* Grid() const { return m_grid; }
  QLineEdit* FilterField() const { return m_filterEdit; }
  QPushButton* NewButton() const { return m_newButton; }
  QPushButton* ModifyButton() const { return m_modifyButton; }
  QPushButton* DeleteButton() const { return m_deleteButton; }
  QPushButton* ImportButton() const { return m_importButton; }
  QPushButton* ScheduledButton() const { return m_scheduledButton; }
  // The editor, or nullptr before its first use.
  CDlgInfoAdd* Editor() const { return m_editor->Editor(); }


 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetUpGrid();
  // The transaction ID of the selected row, if any.
  std::optional<std::int64_t> SelectedId() const;
  // Selects the row of transaction `id` and scrolls it into view; false when
  // it is not listed or the filter hides it.
  bool SelectTransaction(std::int64_t id);
  bool ScrolledToEnd() const;
  // The index of remarks, when built, learns the remark of data row `row`.
  void NoteRemark(int row);
  // Moves the rows of these transactions to their places in the list's order.
  void PlaceRows(const std::vector<std::int64_t>& ids);
  // The six texts of a data row, as the list shows them.
  JournalRow ListRow(int row) const;
  void LayOut(int cx, int cy);
  void ApplyFilter(const QString& text);
  // The first screenful now, the rest on the loader's thread once it is painted.
  void StartProgressiveLoad();
  void StartLoader();
  void FinishProgressiveLoad(std::unique_ptr<JournalStore> store);
  void StopProgressiveLoad();
  void DropLoader();
  void ReadAllOnOwnConnection();

  CppSQLite3DB& m_db;
  const CAccountCache& m_accounts;
  JournalCurrency m_currency;  // whether the rows are still the file's
  ImportAction m_import;
  ChangeWarning m_changeWarning;
  bool m_writing = false;
  int m_nSelRow = 0;
  bool m_bDeleting = false;
  bool m_shownOnce = false;
  std::optional<RemarkIndex> m_remarks;  // none: to be built
  // The grid's rows; owned by the grid.
  CJournalModel* m_model = nullptr;
  std::unique_ptr<CJournalLoader> m_loader;
  // Starts m_loader once the first screenful is on screen.
  std::unique_ptr<CAfterFirstPaint> m_loaderDue;
  std::unique_ptr<CJournalFilterRunner> m_filterRunner;

  QLabel* m_filterLabel = nullptr;
  QLineEdit* m_filterEdit = nullptr;
  CGrid* m_grid = nullptr;
  QPushButton* m_newButton = nullptr;
  QPushButton* m_modifyButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QPushButton* m_importButton = nullptr;
  QPushButton* m_scheduledButton = nullptr;
  PlanningActions m_planning;
  CTransactionEditorHost* m_editor = nullptr;  // a child of the page
};
