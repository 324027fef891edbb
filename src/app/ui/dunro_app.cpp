#include "app/ui/dunro_app.h"

#include <QSystemTrayIcon>
#include <iostream>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "data/cppsqlite3_exception.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

CDunroApp::CDunroApp(std::vector<std::string> arguments, PagesFactory makePages)
    : m_arguments(std::move(arguments)), m_makePages(std::move(makePages)) {}

CDunroApp::~CDunroApp() = default;

int CDunroApp::Run() {
  const CommandLine commandLine = ParseCommandLine(m_arguments);
  const std::string why = PrepareDatabase(m_db, commandLine);
  if (!why.empty()) return Fail(why);

  try {
    std::unique_ptr<CMainPages> pages = m_makePages(*this);
    CDlgMain dialog(*pages, {commandLine.text, TrayAvailable()});
    dialog.Run();
  } catch (const CppSQLite3Exception& error) {
    return Fail(error.errorMessage());
  }
  return 0;
}

// Returns 1; tells the user why start-up stops, in a message box and on stderr.
int CDunroApp::Fail(const std::string& why) {
  std::cerr << "dunro: " << why << '\n';
  Prompt().Tell(nullptr, FromUtf8(why));
  return 1;
}

bool CDunroApp::TrayAvailable() const {
  return m_trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}
