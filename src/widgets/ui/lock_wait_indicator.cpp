// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/lock_wait_indicator.h"

#include <QApplication>
#include <QWidget>

#include "data/cppsqlite3_db.h"
#include "widgets/ui/user_prompt.h"

namespace {

// The window the user is working in, so the wait shows over the editor.
QWidget* Front() {
  // With neither a modal nor an active window the result is null, and the wait starts without a
  // parent.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

// The connection is given a pointer to this object, which the destructor withdraws through m_db,
// so the connection has to outlive the indicator.
CLockWaitIndicator::CLockWaitIndicator(CppSQLite3DB& db) : m_db(db) { m_db.setLockWaitListener(this); }

CLockWaitIndicator::~CLockWaitIndicator() { m_db.setLockWaitListener(nullptr); }

// The first call of a wait opens the indicator, and later calls reuse it until WaitOver drops it.
// False, returned once the user has asked to stop, ends the wait.
bool CLockWaitIndicator::KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
  if (!m_indicator) {
    // The cast drops the fraction: a limit of 2500 ms is announced as 2 seconds.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    m_indicator = Prompt().StartWait(
        Front(), QStringLiteral("Otro programa está usando el archivo de datos. Dunro espera a que lo deje libre, "
                                "como mucho %1 segundos; pulse Detener para dejar de esperar. Lo que ha escrito "
                                "no se pierde.")
                     .arg(seconds));
  }
  m_indicator->SetProgress(waited.count(), limit.count());
  return !m_indicator->StopRequested();
}

// The emptied pointer also makes the next wait open a new indicator.
void CLockWaitIndicator::WaitOver() { m_indicator.reset(); }
