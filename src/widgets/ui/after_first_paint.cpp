// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/after_first_paint.h"

#include <QEvent>
#include <QWidget>

CAfterFirstPaint::CAfterFirstPaint(QWidget& painted, std::function<void()> work, int latestMs)
    : m_painted(painted), m_work(std::move(work)) {
  m_painted.installEventFilter(this);
  m_latest.setSingleShot(true);
  connect(&m_latest, &QTimer::timeout, this, &CAfterFirstPaint::Run);
  m_latest.start(latestMs);
}

bool CAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_painted && event->type() == QEvent::Paint && m_due) {
    m_painted.removeEventFilter(this);
    // Queued to this object: the paint ends and reaches the screen first, and
    // once this object is gone Qt drops the call.
    QMetaObject::invokeMethod(this, &CAfterFirstPaint::Run, Qt::QueuedConnection);
  }
  return false;
}

void CAfterFirstPaint::Run() {
  if (!m_due) return;
  m_due = false;
  m_latest.stop();
  m_painted.removeEventFilter(this);
  // A copy: the work may let go of this object.
  const std::function<void()> work = m_work;
  work();
}
