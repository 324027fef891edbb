// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dlg_main.h"

#include <QEvent>
#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include "app/command_line.h"
#include "app/main_layout.h"
#include "app/window_title.h"
#include "app/ui/tray_not.h"
#include "res/string_table.h"
#include "res/ui/fonts.h"
#include "res/ui/pictures.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/page_list.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/screen_fit.h"

namespace {

// The window was laid out in dialog units of an 8-point "MS Sans Serif": 518 x 337
// units for the window and 86 for the list, about 1.5 and 1.6 pixels per unit.
constexpr int kClientWidth = 777;
constexpr int kClientHeight = 520;
constexpr int kPageListWidth = 129;
// How long a notice stays, and the room it takes under the page.
constexpr int kNoticeMilliseconds = 6000;
constexpr int kNoticeGap = 4;

constexpr std::array<int, CMainPages::kPageCount> kPageTexts = {
    ids::kPageTransactions, ids::kPageAccounts, ids::kPageCurrencies, ids::kPageStatistics};
constexpr std::array<int, CMainPages::kPageCount> kPageIcons = {
    picture_ids::kPageTransactions, picture_ids::kPageAccounts, picture_ids::kPageCurrencies,
    picture_ids::kPageStatistics};

}  // namespace

CDlgMain::CDlgMain(CMainPages& pages, const Options& options, QWidget* parent)
    : QDialog(parent), m_pagesSource(pages), m_bTrayAvailable(options.trayAvailable) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  setFont(DialogFont());
  setWindowIcon(AppIcon());
  m_nLastPage = -1;

  m_pageList = new CPageList(this);
  m_pageList->setObjectName(QStringLiteral("pageList"));
  m_pageList->setIconSize(QSize(32, 32));
  m_pageList->setGeometry(10, 10, kPageListWidth, kClientHeight - 20);
  setWindowTitle(FromUtf8(MainWindowTitle(options.dataFile, ToUtf8(Tr(ids::kMainTitle)))));
  FillPageList();
  m_pageList->SelectByPrefix(Tr(ids::kPageTransactions));
  connect(m_pageList, &CPageList::selectionIndexChanged, this, [this](int) { OnPageSelected(); });

  m_notice = new QLabel(this);
  m_notice->setObjectName(QStringLiteral("notice"));
  m_notice->hide();
  m_noticeTimer = new QTimer(this);
  m_noticeTimer->setSingleShot(true);
  connect(m_noticeTimer, &QTimer::timeout, this, &CDlgMain::HideNotice);

  CreatePages();
  SetMinimumFromPages();
  resize(kClientWidth, kClientHeight);
  // A large scale factor on a small screen would make it larger than the screen.
  FitWindowToScreen(this);
  OnSize(width(), height());
  ShowOnlyPage(0);

  m_pTray = std::make_unique<CTrayNot>(AppIcon(), m_bTrayAvailable);
  connect(m_pTray.get(), &CTrayNot::restoreRequested, this, &CDlgMain::RestoreFromTray);
  m_bTrayReady = true;

  // Without a notification area a hidden window could never come back.
  m_bMayShow = !(m_bTrayAvailable && EndsWithMin(options.commandLine));
  pages.Attach(*this);
}

CDlgMain::~CDlgMain() = default;

// Returns nothing; adds the four page items in list order with their icons.
void CDlgMain::FillPageList() {
  for (size_t i = 0; i < kPageTexts.size(); ++i) m_pageList->AddItem(Tr(kPageTexts[i]), PageIcon(kPageIcons[i]));
}

// Creates the pages in list order, hidden; a page that throws stops the window.
void CDlgMain::CreatePages() {
  for (int i = 0; i < CMainPages::kPageCount; ++i) {
    QWidget* page = m_pagesSource.CreatePage(i, this);
    page->hide();
    m_pages[static_cast<size_t>(i)] = page;
  }
  m_bPagesCreated = true;
}

// The list and the largest page's minimum with the margins of the layout, so
// that no page is ever given less room than it needs.
void CDlgMain::SetMinimumFromPages() {
  QSize largest(kLayoutMinWidth + 1, kLayoutMinHeight + 1);
  // A page made of tabs tells its pages' minimum only through its hint.
  for (const QWidget* page : m_pages)
    largest = largest.expandedTo(page->minimumSize()).expandedTo(page->minimumSizeHint());
  const MainLayout edges = *ComputeMainLayout(kClientWidth, kClientHeight, kPageListWidth);
  const int besides = kClientWidth - edges.page.width;
  const int above = kClientHeight - edges.page.height;
  setMinimumSize(std::max(largest.width() + besides, kLayoutMinWidth + 1),
                 std::max(largest.height() + above, kLayoutMinHeight + 1));
}

void CDlgMain::ShowOnlyPage(int index) {
  for (int i = 0; i < CMainPages::kPageCount; ++i) m_pages[static_cast<size_t>(i)]->setVisible(i == index);
}

void CDlgMain::OnPageSelected() {
  // Selecting the first item while building the list is no page switch yet.
  if (!m_bPagesCreated) return;
  const int selected = m_pageList->GetCurSel();
  if (selected < 0 || selected >= CMainPages::kPageCount) return;
  ShowOnlyPage(selected);
  GuardedAction(this, [&] { m_pagesSource.RefreshOnLeave(m_nLastPage); });
  m_nLastPage = selected;
}

void CDlgMain::OnSize(int cx, int cy) {
  if (PlaceChildren(cx, cy)) OnPageSelected();
}

// Returns false, placing nothing, before the pages exist or below the smallest
// size laid out.
bool CDlgMain::PlaceChildren(int cx, int cy) {
  if (m_pageList == nullptr || !m_bPagesCreated) return false;
  const std::optional<MainLayout> layout = ComputeMainLayout(cx, cy, m_pageList->width());
  if (!layout) return false;
  const auto place = [](QWidget* widget, const LayoutRect& rect) {
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    widget->raise();
    widget->show();
  };
  place(m_pageList, layout->pageList);
  LayoutRect page = layout->page;
  if (!m_notice->isHidden()) {
    // The page gives up a line at its foot while a notice is shown.
    const int line = m_notice->sizeHint().height();
    page.height -= line + kNoticeGap;
    m_notice->setGeometry(page.x, page.y + page.height + kNoticeGap, page.width, line);
    m_notice->raise();
  }
  for (QWidget* widget : m_pages) place(widget, page);
  // Placing shows every page; only the selected one stays.
  const int selected = m_pageList->GetCurSel();
  ShowOnlyPage(selected >= 0 && selected < CMainPages::kPageCount ? selected : 0);
  return true;
}

void CDlgMain::ShowPage(int index) {
  if (index >= 0 && index < CMainPages::kPageCount) m_pageList->setCurrentRow(index);
}

void CDlgMain::ShowNotice(const QString& text) {
  m_notice->setText(text);
  m_notice->show();
  m_noticeTimer->start(kNoticeMilliseconds);
  PlaceChildren(width(), height());
}

void CDlgMain::HideNotice() {
  m_notice->hide();
  m_notice->clear();
  PlaceChildren(width(), height());
}

QMenu* CDlgMain::TrayMenu() { return m_pTray ? m_pTray->Menu() : nullptr; }

void CDlgMain::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize(event->size().width(), event->size().height());
}

void CDlgMain::setVisible(bool visible) {
  if (visible && !m_bMayShow) return;
  QDialog::setVisible(visible);
}

void CDlgMain::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Without a notification area minimising stays an ordinary minimise.
  if (m_bTrayAvailable && m_pTray && m_pTray->IsEnabled()) HideToTray();
}

void CDlgMain::keyPressEvent(QKeyEvent* event) {
  // Ctrl+1 to Ctrl+4 show the pages, from wherever the focus is in the window.
  const int page = event->key() - Qt::Key_1;
  if (event->modifiers() == Qt::ControlModifier && page >= 0 && page < CMainPages::kPageCount) {
    m_pageList->setCurrentRow(page);
    event->accept();
    return;
  }
  // Neither Escape nor Enter closes the window: one stray key on the page list
  // would end the program and the run's undo history with it. The close box and
  // the tray menu close it.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Hides the window instead of leaving it minimised; the tray icon is the way back.
void CDlgMain::HideToTray() {
  // Hiding from inside the state change confuses some window managers.
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_hiddenAt = pos();
        hide();
      },
      Qt::QueuedConnection);
}

void CDlgMain::RestoreFromTray() {
  if (!m_bTrayReady) return;
  m_bMayShow = true;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
    // Changing a window flag recreates the window; put it back where it was.
    const std::optional<QPoint> placed = isVisible() ? std::optional<QPoint>(pos()) : m_hiddenAt;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (placed) move(*placed);
  }
  show();
  raise();
  activateWindow();
}

void CDlgMain::BringToFront() {
  if (m_bTrayReady) {
    RestoreFromTray();
    return;
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

int CDlgMain::Run() {
  // QDialog::exec() would end as soon as the window hides, and minimising hides it.
  QEventLoop loop;
  m_pRunLoop = &loop;
  setResult(0);
  show();
  loop.exec(QEventLoop::DialogExec);
  m_pRunLoop = nullptr;
  return result();
}

void CDlgMain::done(int result) {
  if (m_pTray) m_pTray->Remove();
  QDialog::done(result);
  if (m_pRunLoop != nullptr) m_pRunLoop->exit();
}
