// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_application.h"

#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "res/ui/pictures.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

CDunroApplication::CDunroApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Dunro"));
  // Lets the desktop match the windows to the installed menu entry and its icon.
  setDesktopFileName(QStringLiteral("org.dunro.Dunro"));
  setWindowIcon(AppIcon());
  // The main window may be hidden in the tray while a menu or message closes;
  // the program ends when the main window's modal run does, not before.
  setQuitOnLastWindowClosed(false);
}

bool CDunroApplication::notify(QObject* receiver, QEvent* event) {
  // Actions run inside GuardedAction already; this catches the ones that don't.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // Any failure, not only the database's: the program must not end under the user.
    Prompt().Tell(nullptr, FromUtf8(UnexpectedErrorText(error).Full()));
    return false;
  }
}
