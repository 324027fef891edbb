// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/outside_watch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "data/change_hub.h"

COutsideWatch::COutsideWatch(ChangeHub& hub, QWidget& window) : QObject(&window), m_hub(hub), m_window(window) {
  m_timer.setInterval(kIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { Check(); });
  m_window.installEventFilter(this);
  if (m_window.isActiveWindow()) m_timer.start();
}

void COutsideWatch::Check() {
  // A modal question or the editor may be up over a window still active; the
  // pages then refresh once it is gone, not under the user's hands.
  if (QApplication::activeModalWidget() != nullptr) return;
  m_hub.PollOutside();
}

bool COutsideWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_window && event->type() == QEvent::ActivationChange) {
    if (m_window.isActiveWindow()) {
      m_timer.start();
      Check();
    } else {
      m_timer.stop();
    }
  }
  return QObject::eventFilter(watched, event);
}
