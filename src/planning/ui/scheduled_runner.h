// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class CppSQLite3DB;
class QWidget;

// Registers the scheduled transactions due up to today that are marked
// "registrar sin preguntar" (said in one line) and lists the others to
// register or skip (CDlgDueScheduled), over `parent`. A database error is shown.
void RunDueScheduled(CppSQLite3DB& db, QWidget* parent);

// Brings the scheduled transactions up to date at start-up and at each
// midnight: the ones marked "registrar sin preguntar" are registered at once
// and said in one line; the others due up to today are listed to register or
// skip (CDlgDueScheduled).
class CScheduledRunner : public QObject {
  Q_OBJECT

 public:
  CScheduledRunner(CppSQLite3DB& db, QWidget* window);

  // Registers and lists what is due today; waits for the next midnight again.
  void RunNow();

 private:
  void ArmMidnight();

  CppSQLite3DB& m_db;
  QWidget* m_window;
  QTimer m_midnight;
  bool m_running = false;
};
