// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program started on a data file as main() starts it, for the benchmarks
// that time what the user waits for, and the event loop run until what they wait
// for has happened.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "data/cppsqlite3_db.h"
#include "res/ui/fonts.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace bench {

// Runs the event loop until `done` holds; false after `limitMs`.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// Notes the first paint of the list that has rows to show.
class RowsPainted : public QObject {
 public:
  explicit RowsPainted(CGrid& grid) : m_grid(grid) { grid.viewport()->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_grid.model()->rowCount() > 0) painted = true;
    return false;
  }

 private:
  CGrid& m_grid;
};

// The program up to its main window shown, the list reading its rows after the
// first screenful.
struct StartedProgram {
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> dialog;
  std::unique_ptr<RowsPainted> rowsPainted;

  CDunroDlg& Journal() const { return *pages->Transactions(); }
};

// Opens `path` into `program` as the command line names it and shows the main
// window; `beforePages` runs once the file is ready, before any page reads it.
// Throws std::runtime_error when the file does not open.
inline void Start(StartedProgram& program, const std::string& path, const std::function<void()>& beforePages = {}) {
  // The program sets its font before any window; the first time costs a font lookup.
  static const bool fontSet = (QApplication::setFont(DialogFont()), true);
  (void)fontSet;
  const CommandLine commandLine = ParseCommandLine({"/opt/dunro/dunro", "--db", path});
  if (!PrepareDatabase(program.db, commandLine).empty()) throw std::runtime_error("database did not open");
  if (beforePages) beforePages();
  program.pages = std::make_unique<CDunroPages>(program.db, JournalStart::Progressive);
  program.dialog = std::make_unique<CDlgMain>(*program.pages, CDlgMain::Options{commandLine.text, false, {}});
  program.rowsPainted = std::make_unique<RowsPainted>(*program.Journal().Grid());
  program.dialog->resize(1100, 800);
  program.dialog->show();
}

}  // namespace bench
