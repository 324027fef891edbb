// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/outside_refresh.h"

#include <QEvent>
#include <QWidget>

#include "widgets/ui/guarded_action.h"

// Runs a page's refresh after another program's change and passes over the program's own. A change
// heard while the page is hidden only sets a flag, which the filter on the page's Show event looks
// at after polling the hub.
COutsideRefresh::COutsideRefresh(ChangeHub& hub, QWidget& page, std::function<void()> refresh)
    : QObject(&page), m_hub(hub), m_page(page), m_refresh(std::move(refresh)), m_listening(hub, *this) {
  m_page.installEventFilter(this);
}

void COutsideRefresh::FileChanged(const FileChange& change) {
  if (!change.FromOutside()) return;
  m_pending = true;
  if (m_page.isVisible()) RunRefresh();
}

void COutsideRefresh::RunRefresh() {
  // Cleared first, so a change heard during the refresh can set it again; a refresh that fails is
  // not repeated at the next showing.
  m_pending = false;
  GuardedAction(&m_page, [&] { m_refresh(); });
}

bool COutsideRefresh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_page && event->type() == QEvent::Show) {
    // A busy file is told by whatever the page reads next.
    m_hub.PollOutside();
    // If the poll told of a change and FileChanged has refreshed already, the flag is clear and
    // the page is not refreshed twice.
    if (m_pending) RunRefresh();
  }
  return QObject::eventFilter(watched, event);
}
