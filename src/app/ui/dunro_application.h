// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The Qt application of the program. A database error that escapes a user
// action is shown with its message and the program goes on.
class CDunroApplication : public QApplication {
  Q_OBJECT

 public:
  CDunroApplication(int& argc, char** argv);

  // Delivers `event`; a CppSQLite3Exception thrown while handling it is shown
  // and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;
};
