// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/ui/dlg_tree.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QMenu>
#include <memory>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <unordered_set>
#include <vector>

#include "accounts/account_branch.h"
#include "accounts/account_tree_rows.h"
#include "accounts/ui/dlg_account_add.h"
#include "balances/ui/balance_columns.h"
#include "data/date_text.h"
#include "planning/calendar_day.h"
#include "planning/forecast.h"
#include "widgets/date_mask.h"
#include "widgets/ui/accept_buttons.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/editor_window.h"
#include "register/ui/register_window.h"
#include "data/cppsqlite3_db.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "res/ui/pictures.h"
#include "accounts/account_cache.h"
#include "accounts/account_move.h"
#include "data/data_refusal.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "widgets/ui/list_keys.h"
#include "widgets/ui/list_menu_actions.h"
#include "widgets/ui/tree_text.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/hotkey_field.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/read_only_notice.h"
#include "widgets/ui/user_prompt.h"

std::int64_t AccountIdOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toLongLong(); }

CDlgTree::CDlgTree(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent)
    : QWidget(parent), m_db(db), m_accounts(accounts) {
  BuildControls();
  m_hotKey->setEnabled(false);
  LoadPictures();
  GuardedAction(this, [&] { FillTree(); });
  PlaceControls(width(), height());
  // Accounts stored, moved, deleted or undone here, or changed by another
  // program, are shown at once (from the next showing when hidden): a
  // folder's total would otherwise count an account the tree does not show.
  m_refresh = new CPageRefresh(
      m_db.hub(), *this, [](const FileChange& change) { return change.Touches(Table::Accounts); },
      [this] { ReloadTree(); });
}

CDlgTree::~CDlgTree() = default;

void CDlgTree::SetCurrentJournal(CurrentJournal* journal) { m_balances->SetJournal(journal); }

void CDlgTree::BuildControls() {
  m_tree = new QTreeWidget(this);
  m_balances = new CBalanceColumns(m_db, *m_tree);
  m_tree->setRootIsDecorated(true);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setUniformRowHeights(true);  // keeps filling and scrolling linear at 10,000 items
  m_tree->setIconSize(QSize(16, 16));
  m_hotKey = new CHotKeyField(this);
  m_new = new QPushButton(QStringLiteral("Nueva Cuenta"), this);
  m_modify = new QPushButton(QStringLiteral("Modif. Cuenta"), this);
  m_delete = new QPushButton(QStringLiteral("Eliminar"), this);
  m_forecastOn = new QCheckBox(QStringLiteral("Saldo al"), this);
  m_forecastOn->setToolTip(QStringLiteral("Los saldos al final de ese día, con las transacciones programadas hasta él"));
  m_forecastDay = new CDateField(this);
  const CalendarDay today = CalendarDay::Today();
  m_forecastDay->SetText(FromUtf8(today.PlusDays(today.DaysInMonth() - today.Day()).FieldText()));
  connect(m_forecastOn, &QCheckBox::toggled, this, [this] { ApplyForecast(); });
  m_tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    AddForecastActions(menu);
    menu.exec(m_tree->header()->mapToGlobal(at));
  });
  connect(m_forecastDay, &QLineEdit::editingFinished, this, [this] {
    if (m_forecastOn->isChecked()) ApplyForecast();
  });
  m_register = new QPushButton(QStringLiteral("Extracto"), this);
  m_register->setToolTip(QStringLiteral("El extracto de la cuenta, con su saldo tras cada transacción (Ctrl+E)"));
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(m_new, &QPushButton::clicked, this, [this] { OnNewAccount(); });
  connect(m_modify, &QPushButton::clicked, this, [this] { OnModifyAccount(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteAccount(); });
  // A double click opens the account, as Enter does; the arrows open folders.
  m_tree->setExpandsOnDoubleClick(false);
  new CListKeys(m_tree, m_modify, m_delete);
  // The tree with its Saldo and Total, branches indented, for a spreadsheet.
  m_treeExport = new CTreeExport(m_tree, QStringLiteral("cuentas.csv"));
  // An account is dragged onto its new parent, or onto the free space below the
  // tree for the top level; the page moves it, the tree does not move items itself.
  m_tree->setDragEnabled(true);
  m_tree->setAcceptDrops(true);
  m_tree->setDragDropMode(QAbstractItemView::InternalMove);
  m_tree->viewport()->installEventFilter(this);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(m_tree->viewport()->mapToGlobal(at));
  });
  // The register of the chosen account: its button, or Ctrl+E on the tree.
  connect(m_register, &QPushButton::clicked, this, [this] {
    if (const QTreeWidgetItem* item = SelectedItem()) OpenRegister(AccountIdOf(item));
  });
  m_tree->installEventFilter(this);
}


RegisterWindow* CDlgTree::OpenedRegister() const { return m_registerWindow; }

void CDlgTree::OpenRegister(std::int64_t account) {
  if (m_registerWindow) {
    m_registerWindow->ShowAccount(account);
  } else {
    m_registerWindow = new RegisterWindow(m_db, account, this);
    m_registerWindow->SetRemarkSource(m_remarkSource);
    m_registerWindow->SetScheduleAction(m_schedule);
    if (m_registerSetup) m_registerSetup(*m_registerWindow);
  }
  m_registerWindow->show();
  m_registerWindow->raise();
  m_registerWindow->activateWindow();
}

QMenu* CDlgTree::CreateContextMenu() {
  auto* menu = new QMenu(this);
  QAction* openRegister = menu->addAction(QStringLiteral("Extracto"), m_register, &QPushButton::click);
  openRegister->setEnabled(SelectedItem() != nullptr);
  QAction* move = menu->addAction(QStringLiteral("Mover a…"), this, &CDlgTree::OnMoveAccount);
  move->setEnabled(SelectedItem() != nullptr);
  menu->addSeparator();
  // Also here, where the menu key reaches it: the "Saldo al" field is hidden
  // while the window is too narrow for it.
  AddForecastActions(*menu);
  menu->addSeparator();
  m_treeExport->AddTo(*menu);
  AddWindowListActions(*menu, *this);
  return menu;
}

bool CDlgTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier) {
      m_register->click();
      return true;
    }
  }
  if (watched != m_tree->viewport() || event->type() != QEvent::Drop) return QWidget::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  const QTreeWidgetItem* item = SelectedItem();
  const QTreeWidgetItem* target = m_tree->itemAt(drop->position().toPoint());
  drop->setDropAction(Qt::IgnoreAction);
  drop->accept();
  if (item != nullptr && drop->source() == m_tree) MoveAccountBelow(item, target);
  return true;
}

std::optional<std::int64_t> CDlgTree::ChooseNewParent(const ShownAccount& account) {
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Mover cuenta"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Mover «%1» y sus subcuentas dentro de (vacío: el nivel superior):")
                                   .arg(FromUtf8(account.name)),
                               &dialog));
  auto* picker = new CTreeComboBox(&dialog);
  picker->LoadFromXml(BuildAccountTreeXml(m_db));
  layout->addWidget(picker);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString name = picker->GetText();
  return name.isEmpty() ? 0 : IdByName(m_db, Table::Accounts, ToUtf8(name));
}

void CDlgTree::OnMoveAccount() {
  if (RefusedAsReadOnly(this, m_db)) return;
  const QTreeWidgetItem* item = SelectedItem();
  if (item == nullptr) {
    Prompt().Tell(this, Tr(ids::kNoAccountToModify));
    return;
  }
  std::optional<std::int64_t> parent;
  GuardedAction(this, [&] { parent = ChooseNewParent(ShownOf(item)); });
  if (!parent) return;
  MoveAccountBelow(item, *parent == 0 ? nullptr : ItemOf(*parent));
}

void CDlgTree::MoveAccountBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* target) {
  if (RefusedAsReadOnly(this, m_db)) return;
  const ShownAccount shown = ShownOf(item);
  const std::optional<ShownAccount> parent = target ? std::optional(ShownOf(target)) : std::nullopt;
  GuardedAction(this, [&] {
    try {
      MoveAccount(m_db, shown, parent);
    } catch (const StaleRowError& stale) {
      ReportStaleRow(stale, shown.id);
      return;
    } catch (const DataRefusal& refusal) {
      Prompt().Tell(this, FromUtf8(refusal.userText()));
      return;
    }
    // The tree is filled again with the account in its new place, still selected.
    m_refresh->BringUpToDate();
  });
}

void CDlgTree::LoadPictures() {
  const QPixmap closed = AccountPicture(account_pictures::kClosedFolder);
  const QPixmap open = AccountPicture(account_pictures::kOpenFolder);
  const QPixmap leaf = AccountPicture(account_pictures::kLeaf);
  if (closed.isNull() || open.isNull() || leaf.isNull()) {
    // The tree works without pictures.
    Prompt().Tell(this, QStringLiteral("Cannot initialize Image List: Not enough memory!"));
    return;
  }
  m_leafIcon.addPixmap(leaf, QIcon::Normal);
  m_leafIcon.addPixmap(leaf, QIcon::Selected);
  // A folder shows itself open while it is selected.
  m_folderIcon.addPixmap(closed, QIcon::Normal);
  m_folderIcon.addPixmap(open, QIcon::Selected);
}

QTreeWidgetItem* CDlgTree::NewLeafItem(std::int64_t id, const std::string& name) const {
  auto* item = new QTreeWidgetItem(QStringList{FromUtf8(name)});
  item->setData(0, Qt::UserRole, static_cast<qlonglong>(id));
  item->setIcon(0, m_leafIcon);
  return item;
}

void CDlgTree::MakeFolder(QTreeWidgetItem* item) const { item->setIcon(0, m_folderIcon); }

// Builds every item before the tree sees any, then hands the tree the top level
// in one step and expands all: one layout pass instead of one per item.
void CDlgTree::FillTree() {
  const std::vector<AccountTreeRow> rows = LoadAccountTreeRows(m_db);
  std::vector<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  QList<QTreeWidgetItem*> topLevel;
  for (const AccountTreeRow& row : rows) {
    QTreeWidgetItem* item = NewLeafItem(row.id, row.name);
    if (row.hasChildren) MakeFolder(item);
    if (row.parentIndex < 0)
      topLevel.append(item);
    else
      items[static_cast<size_t>(row.parentIndex)]->addChild(item);
    items.push_back(item);
  }
  m_tree->setUpdatesEnabled(false);
  m_tree->addTopLevelItems(topLevel);
  m_tree->expandAll();
  m_tree->setUpdatesEnabled(true);
}

void CDlgTree::ReloadTree() {
  const QTreeWidgetItem* selected = SelectedItem();
  const std::optional<std::int64_t> selectedId =
      selected ? std::optional<std::int64_t>(AccountIdOf(selected)) : std::nullopt;
  // The folders the user closed stay closed, and the view stays where it was.
  std::unordered_set<std::int64_t> closed;
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
    if ((*it)->childCount() > 0 && !(*it)->isExpanded()) closed.insert(AccountIdOf(*it));
  const int scroll = m_tree->verticalScrollBar()->value();
  m_tree->clear();
  FillTree();
  QTreeWidgetItem* reselect = nullptr;
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
    const std::int64_t id = AccountIdOf(*it);
    if (closed.count(id) != 0) (*it)->setExpanded(false);
    if (selectedId && id == *selectedId) reselect = *it;
  }
  if (reselect != nullptr) {
    // Selected where it is: the user may have scrolled away from it.
    const bool autoScroll = m_tree->hasAutoScroll();
    m_tree->setAutoScroll(false);
    m_tree->setCurrentItem(reselect);
    m_tree->setAutoScroll(autoScroll);
  }
  m_tree->verticalScrollBar()->setValue(scroll);
}

void CDlgTree::SelectAccount(std::int64_t id) {
  QTreeWidgetItem* item = ItemOf(id);
  if (item == nullptr) return;
  m_tree->setCurrentItem(item);
  m_tree->scrollToItem(item);
}

QTreeWidgetItem* CDlgTree::SelectedItem() const {
  const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

// Shows the selected account's shortcut from the account cache; an account the
// cache does not know (yet) shows no key.
void CDlgTree::OnSelectionChanged() {
  const QTreeWidgetItem* item = SelectedItem();
  if (item == nullptr) return;
  const std::optional<Citemkey> account = m_accounts.FindAccount(AccountIdOf(item));
  const KeyCombo combo = account ? KeyCombo{account->SHORTCUT1, account->SHORTCUT2} : KeyCombo{};
  m_hotKey->SetHotKey(combo);
  m_hotKey->setToolTip(FromUtf8(HotKeyText(combo)));
  if (m_hotKey->width() < HotKeyDisplayWidth()) PlaceControls(width(), height());
}

void CDlgTree::RunEditor(CDlgAccountAdd& editor) { editor.exec(); }

void CDlgTree::Edit(const std::optional<ShownAccount>& selected, const std::optional<AccountRecord>& record) {
  CDlgAccountAdd editor(m_db, selected, record, this);
  connect(&editor, &CDlgAccountAdd::saved, this, [this](std::int64_t id) { ShowSaved(id); });
  connect(&editor, &CDlgAccountAdd::staleRowFound, this, [this](std::int64_t id) { ReloadAfterStaleRow(id); });
  connect(&editor, &CDlgAccountAdd::closed, m_tree, [this] { m_tree->setFocus(Qt::OtherFocusReason); });
  RunEditor(editor);
}

void CDlgTree::ShowSaved(std::int64_t id) {
  // On screen the hub has had the tree filled again already.
  m_refresh->BringUpToDate();
  SelectAccount(id);
  // The selection may not have moved, and the display would keep a changed
  // shortcut's old keys.
  OnSelectionChanged();
}

void CDlgTree::OnNewAccount() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    m_modifying = false;
    const QTreeWidgetItem* item = SelectedItem();
    Edit(item ? std::optional(ShownOf(item)) : std::nullopt, std::nullopt);
  });
}

void CDlgTree::OnModifyAccount() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    const QTreeWidgetItem* item = SelectedItem();
    if (item == nullptr) {
      Prompt().Tell(this, Tr(ids::kNoAccountToModify));
      return;
    }
    // The editor opens on the account the tree shows, or not at all.
    const ShownAccount shown = ShownOf(item);
    const std::optional<AccountRecord> record = LoadAccountRecord(m_db, shown.id);
    if (!record || ShownAccount{record->id, record->idParent, record->name} != shown) {
      ReportStaleRow(StaleRowError(Table::Accounts, !record), shown.id);
      return;
    }
    m_modifying = true;
    Edit(shown, record);
  });
}

// Deletes the selected account's whole branch with its transactions, all or
// nothing; the tree changes only once the database has.
void CDlgTree::OnDeleteAccount() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    QTreeWidgetItem* item = SelectedItem();
    if (item == nullptr) {
      Prompt().Tell(this, Tr(ids::kNoRowSelected));
      return;
    }
    // The question says what goes with the account.
    const std::vector<ShownAccount> branch = ShownBranch(item);
    const BranchContents contents = CountBranchContents(m_db, branch);
    const QString question = Tr(ids::kConfirmDeleteAccount) + QLatin1Char('\n') +
                             FromUtf8(AccountDeletionLine(ToUtf8(item->text(0)), contents));
    if (!Prompt().AskYesNo(this, question)) return;
    const std::int64_t id = AccountIdOf(item);
    try {
      DeleteAccountBranch(m_db, branch, contents);
    } catch (const StaleRowError& stale) {
      ReportStaleRow(stale, id);
      return;
    }
    m_refresh->BringUpToDate();
  });
}

QTreeWidgetItem* CDlgTree::ItemOf(std::int64_t id) const {
  for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it)
    if (AccountIdOf(*it) == id) return *it;
  return nullptr;
}

ShownAccount CDlgTree::ShownOf(const QTreeWidgetItem* item) {
  return {AccountIdOf(item), item->parent() != nullptr ? AccountIdOf(item->parent()) : 0, ToUtf8(item->text(0))};
}

std::vector<ShownAccount> CDlgTree::ShownBranch(const QTreeWidgetItem* item) {
  std::vector<const QTreeWidgetItem*> items{item};
  for (size_t next = 0; next < items.size(); ++next)
    for (int child = 0; child < items[next]->childCount(); ++child) items.push_back(items[next]->child(child));
  std::vector<ShownAccount> branch;
  branch.reserve(items.size());
  for (const QTreeWidgetItem* shown : items) branch.push_back(ShownOf(shown));
  return branch;
}

void CDlgTree::ReportStaleRow(const StaleRowError& stale, std::int64_t selectId) {
  ReloadAfterStaleRow(selectId);
  Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" Las cuentas se han vuelto a cargar."));
}

void CDlgTree::ReloadAfterStaleRow(std::int64_t selectId) {
  GuardedAction(this, [&] {
    // Whatever another program changed, the hub tells the account cache and
    // the other pages, which reload what hangs on the accounts; the tree is
    // read again even when the hub had nothing new to tell.
    if (!m_db.hub().CheckOutside()) m_refresh->MarkPending();
    m_refresh->BringUpToDate();
    m_balances->MarkStale();
    if (QTreeWidgetItem* item = ItemOf(selectId)) m_tree->setCurrentItem(item);
  });
}

// The balances are counted when the page is first shown, not when the program
// starts, and counted again when the file changed meanwhile (the tree has
// heard another program's change by then: its refresh runs before this).
void CDlgTree::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const bool counted = GuardedAction(this, [&] { m_balances->Refresh(); });
  // Stopped or failed before the count: the columns say so, not blank.
  if (!counted) m_balances->MarkNotCounted();
}

void CDlgTree::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls(event->size().width(), event->size().height());
}

void CDlgTree::PlaceControls(int width, int height) {
  // The shortcut display and the four buttons side by side, a few rows above them.
  setMinimumSize(5 + HotKeyDisplayWidth() + 5 + 415 + 5, 150);
  if (width <= 1 || height <= 1 || m_tree == nullptr) return;
  m_tree->setGeometry(5, 5, width - 10, height - 47);
  const int display = HotKeyDisplayWidth();
  m_hotKey->setGeometry(5, height - 37, display, 20);
  const int buttons = 5 + display + 5;
  m_new->setGeometry(buttons, height - 37, 100, 32);
  m_modify->setGeometry(buttons + 105, height - 37, 100, 32);
  m_delete->setGeometry(buttons + 210, height - 37, 100, 32);
  m_register->setGeometry(buttons + 315, height - 37, 100, 32);
  // At the right of the row, where there is room beside the buttons.
  const int dayWidth = std::max(90, m_forecastDay->sizeHint().width());
  const int choiceWidth = m_forecastOn->sizeHint().width();
  const int choiceX = width - 5 - dayWidth - 5 - choiceWidth;
  const bool room = choiceX >= buttons + 420;
  m_forecastOn->setVisible(room);
  m_forecastDay->setVisible(room);
  m_forecastOn->setGeometry(choiceX, height - 34, choiceWidth, 24);
  m_forecastDay->setGeometry(width - 5 - dayWidth, height - 34, dayWidth, 24);
}

void CDlgTree::AddForecastActions(QMenu& menu) {
  menu.addAction(QStringLiteral("Saldo al…"), this, [this] { AskForecastDay(); });
  if (m_forecastOn->isChecked()) menu.addAction(QStringLiteral("Saldo de hoy"), this, [this] { m_forecastOn->setChecked(false); });
}

void CDlgTree::AskForecastDay() {
  QDialog dialog(this, EditorWindowFlags());
  dialog.setWindowTitle(QStringLiteral("Saldo al"));
  auto* day = new CDateField(&dialog);
  day->SetText(m_forecastDay->text());
  auto* buttons = AcceptCancelButtons(&dialog);
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(QStringLiteral("Los saldos al final del día:"), day);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  if (dialog.exec() != QDialog::Accepted) return;
  m_forecastDay->SetText(day->text());
  if (m_forecastOn->isChecked()) ApplyForecast();
  else m_forecastOn->setChecked(true);
}

void CDlgTree::ApplyForecast() {
  const std::string text = ToUtf8(m_forecastDay->text());
  const std::optional<CalendarDay> day = CalendarDay::FromStored(ToStoredDate(text));
  if (!m_forecastOn->isChecked() || !day || !date_mask::IsCompleteDate(text)) {
    m_balances->SetForecast({}, {});
    return;
  }
  m_balances->SetForecast([day = *day](CppSQLite3DB& db, BalanceBook& book) { ForecastAt(db, book, day); },
                          FromUtf8(day->FieldText()));
}

// Wide enough for the whole text: for the usual widest pair, so the buttons
// beside it keep their places, or for the one shown when it is wider still.
int CDlgTree::HotKeyDisplayWidth() const {
  const QFontMetrics metrics(m_hotKey->font());
  const int text = std::max(metrics.horizontalAdvance(QStringLiteral("Ctrl + Shift + Alt + F12")),
                            metrics.horizontalAdvance(m_hotKey->text()));
  // The frame and the text margins of a line edit.
  constexpr int kMargins = 12;
  return std::max(70, text + kMargins);
}
