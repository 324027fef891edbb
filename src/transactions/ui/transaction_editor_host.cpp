// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/transaction_editor_host.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "picker/ui/tree_combo_box.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/qt_text.h"

CTransactionEditorHost::CTransactionEditorHost(CppSQLite3DB& db, QWidget& page, CDlgInfoAdd::RemarkSource& remarks)
    : QObject(&page), m_db(db), m_page(page), m_remarks(remarks) {}

CTransactionEditorHost::~CTransactionEditorHost() = default;

void CTransactionEditorHost::Prepare(bool modifying) {
  if (!m_editor) {
    m_editor = std::make_unique<CDlgInfoAdd>(m_db, m_page, m_remarks);
    connect(m_editor.get(), &CDlgInfoAdd::saved, this, &CTransactionEditorHost::saved);
    connect(m_editor.get(), &CDlgInfoAdd::staleRowFound, this, &CTransactionEditorHost::staleRowFound);
    connect(m_editor.get(), &CDlgInfoAdd::closed, this, [this] { Closed(); });
    m_editor->SetScheduleAction(m_schedule);
    // Until its first load succeeds the editor counts as stale, so a database
    // error here is repaired at its next opening.
    m_stale = true;
    m_editor->SetModifying(false);
    m_editor->Create();
    m_stale = false;
  } else if (m_stale) {
    m_editor->LoadShortcuts();
    m_editor->LoadAccountTree();
    m_stale = false;
  }
  m_editor->SetModifying(modifying);
}

void CTransactionEditorHost::OpenNew(const QString& from) {
  Prepare(false);
  m_editor->ResetForNew();
  if (!from.isEmpty()) {
    m_editor->FromPicker()->SelectByName(from);
    m_editor->FromPicker()->SetText(from);
  }
  Show();
}

void CTransactionEditorHost::OpenModify(const JournalRow& row, ChosenTransaction chosen) {
  Prepare(true);
  m_editor->SetFromRow(FromUtf8(row.date), FromUtf8(row.from), FromUtf8(row.to), FromUtf8(row.amount),
                       FromUtf8(row.remark), FromUtf8(row.id), std::move(chosen));
  m_editor->FillFromRow();
  Show();
}

void CTransactionEditorHost::SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action) {
  m_schedule = std::move(action);
  if (m_editor) m_editor->SetScheduleAction(m_schedule);
}

bool CTransactionEditorHost::Shown() const { return m_editor && m_editor->isVisible(); }

std::vector<QWidget*> CTransactionEditorHost::HeldWindows() const {
  std::vector<QWidget*> windows;
  for (QWidget* window = m_page.window(); window != nullptr;
       window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr)
    windows.push_back(window);
  return windows;
}

void CTransactionEditorHost::Show() {
  m_focusBefore = m_page.window()->focusWidget();
  ShowAboveWindow();
  if (!m_held.empty()) return;  // shown again while open: held already
  // The main window too: a change made there (the account deleted, the same
  // transaction in Transacciones' editor, the program closed) would meet the
  // editor's entries only at their save, or lose them.
  for (QWidget* window : HeldWindows()) {
    window->setEnabled(false);
    window->installEventFilter(this);
    m_held.emplace_back(window);
  }
}

void CTransactionEditorHost::Closed() {
  for (const QPointer<QWidget>& window : m_held) {
    if (window == nullptr) continue;
    window->removeEventFilter(this);
    window->setEnabled(true);
  }
  // The window manager may hand the keys to the main window behind; the
  // user goes on where the editor was opened.
  if (m_held.size() > 1) m_page.window()->activateWindow();
  m_held.clear();
  // Disabling the window took the focus from the button that opened the editor;
  // left to Qt it would go to the page list, where Escape or Enter ends the program.
  if (m_focusBefore != nullptr && m_focusBefore->isEnabled()) m_focusBefore->setFocus(Qt::OtherFocusReason);
  m_focusBefore = nullptr;
}

void CTransactionEditorHost::ShowAboveWindow() {
  // The editor must stay above the window it stands for while that is
  // disabled, also once that window keeps above all others (after a restore
  // from the tray); otherwise it would be out of sight and leave no way on.
  QWidget* window = m_page.window();
  bool onTop = false;
  for (const QWidget* held : HeldWindows()) onTop = onTop || held->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (m_editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
    m_editor->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  m_editor->winId();
  if (QWindow* own = m_editor->windowHandle(); own && window->windowHandle())
    own->setTransientParent(window->windowHandle());
  m_editor->setWindowState(m_editor->windowState() & ~Qt::WindowMinimized);
  if (!m_editor->isVisible()) CenterOnWindow(m_editor.get(), window);
  m_editor->show();
  m_editor->raise();
  m_editor->activateWindow();
}

void CTransactionEditorHost::BringBack() {
  QWidget* window = m_page.window();
  if (!Shown() || !window->isVisible() || window->isMinimized()) return;
  // The editor is kept above the window it serves only: a window that one
  // belongs to, once raised, would cover both.
  if (m_held.size() > 1) window->raise();
  ShowAboveWindow();
}

bool CTransactionEditorHost::eventFilter(QObject* watched, QEvent* event) {
  const bool held = std::find(m_held.begin(), m_held.end(), watched) != m_held.end();
  if (!held || !Shown()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Close:
      // The window stands disabled for the editor; closing it would lose the
      // editor's entries (and end the program, for the main window).
      event->ignore();
      return true;
    case QEvent::Show:
    case QEvent::WindowStateChange:
      // The window manager minimises the editor with its window; restored
      // from the tray, the window would stay disabled with no editor in sight.
      QMetaObject::invokeMethod(this, [this] { BringBack(); }, Qt::QueuedConnection);
      break;
    case QEvent::WindowActivate:
      // A click on the main window behind a register raises it over the
      // register and its editor, which would be out of sight.
      if (watched != m_page.window())
        QMetaObject::invokeMethod(this, [this] { BringBack(); }, Qt::QueuedConnection);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
