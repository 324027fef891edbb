// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/main_pages.h"
#include "data/cppsqlite3_db.h"

class CSingleInstance;
class StartupCopy;

// The program: owns the one database connection for the run, prepares it and
// runs the main window until it closes.
class CDunroApp {
 public:
  using PagesFactory = std::function<std::unique_ptr<CMainPages>(CDunroApp&)>;

  // `arguments` as the process got them, program path first. `makePages` builds
  // the four pages once the database is open.
  CDunroApp(std::vector<std::string> arguments, PagesFactory makePages);
  ~CDunroApp();

  // Runs the start-up: separators, database, main window, and once that is
  // painted the copy of the file (on a thread of its own). A second start on a file that a running start
  // has open brings that one's window to the front instead and returns 0.
  // Returns the exit status: 0 when the main window closed, 1 when start-up
  // could not go on (the reason is shown and written to stderr).
  int Run();

  // Overrides whether a notification area exists; the platform is asked otherwise.
  void SetTrayAvailable(bool available) { m_trayAvailable = available; }
  // Where starts on the same file meet; the user's runtime folder otherwise.
  void SetMeetingFolder(std::string folder) { m_meetingFolder = std::move(folder); }

  CppSQLite3DB m_db;

 private:
  int Fail(const std::string& why);
  bool TrayAvailable() const;
  void StartCopy();
  // A later start on a file another start has open: asks that one to come forward.
  int ComeForwardInstead(const std::string& path);

  std::vector<std::string> m_arguments;
  PagesFactory m_makePages;
  std::optional<bool> m_trayAvailable;
  std::string m_meetingFolder;
  std::unique_ptr<CSingleInstance> m_instance;
  // Ends (stopped if need be) before the connection closes.
  std::shared_ptr<StartupCopy> m_copy;
};
