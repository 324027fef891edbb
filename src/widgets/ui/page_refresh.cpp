// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/page_refresh.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "widgets/ui/guarded_action.h"

CPageRefresh::CPageRefresh(ChangeHub& hub, QWidget& page, Concern concerns, std::function<void()> refresh)
    : QObject(&page),
      m_hub(hub),
      m_page(page),
      m_concerns(std::move(concerns)),
      m_refresh(std::move(refresh)),
      m_listening(hub, *this) {
  m_page.installEventFilter(this);
}

void CPageRefresh::FileChanged(const FileChange& change) {
  if (change.FromOutside() || m_concerns(change)) m_pending = true;
  // Also a page shown while this change was being told, before it heard it.
  if (m_pending && m_page.isVisible()) RunRefresh();
}

void CPageRefresh::BringUpToDate() {
  if (m_pending) RunRefresh();
}

void CPageRefresh::RunRefresh() {
  m_pending = false;
  GuardedAction(&m_page, [&] { m_refresh(); });
  emit refreshed();
}

bool CPageRefresh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_page && event->type() == QEvent::Show) {
    // A busy file is told by whatever the page reads next.
    m_hub.PollOutside();
    if (!m_pending) return QObject::eventFilter(watched, event);
    if (!m_hub.Telling()) {
      RunRefresh();
    } else {
      // Shown by a listener of the change being told (an undo switching to
      // its page): the page hears it next and refreshes once, for both. The
      // timer is for a page that heard it already.
      QTimer::singleShot(0, this, [this] {
        if (m_page.isVisible()) BringUpToDate();
      });
    }
  }
  return QObject::eventFilter(watched, event);
}
