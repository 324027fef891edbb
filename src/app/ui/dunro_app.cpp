// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_app.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <iostream>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/single_instance.h"
#include "copies/startup_copy.h"
#include "copies/ui/copy_wait.h"
#include "data/database_file.h"
#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "data/file_change.h"
#include "planning/ui/scheduled_runner.h"
#include "widgets/ui/after_first_paint.h"
#include "widgets/ui/lock_wait_indicator.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

// What follows the first paint starts by then even when the window is not
// painted (started in the tray).
constexpr int kAfterPaintAtTheLatestMs = 300;

}  // namespace

CDunroApp::CDunroApp(std::vector<std::string> arguments, PagesFactory makePages)
    : m_arguments(std::move(arguments)), m_makePages(std::move(makePages)) {}

CDunroApp::~CDunroApp() { m_copy.reset(); }

int CDunroApp::Run() {
  const CommandLine commandLine = ParseCommandLine(m_arguments);
  bool askedForward = false;
  if (commandLine.error.empty()) {
    const std::string path = DatabasePathOf(commandLine);
    m_instance = std::make_unique<CSingleInstance>(path, m_meetingFolder);
    if (!m_instance->IsFirst()) return ComeForwardInstead(path);
    // Asked while still starting (a message box may be up): the window comes forward once it exists.
    QObject::connect(m_instance.get(), &CSingleInstance::comeForwardRequested, [&askedForward] { askedForward = true; });
  }
  // From the first read on: a file another program holds locked shows the wait,
  // and Detener, before any window exists, instead of nothing for a minute.
  const CLockWaitIndicator lockWait(m_db);
  const std::string why = PrepareDatabase(m_db, commandLine);
  if (!why.empty()) return Fail(why);
  // A file whose remarks must say its encoding shows its first rows without
  // waiting for them all to be read; see the first paint below.
  m_db.fileEncoding().ReadProvisionally();
  // Said at once, not at the first save, so nobody types entries in vain.
  if (!m_db.readOnlyReason().empty()) Prompt().Tell(nullptr, FromUtf8(m_db.readOnlyReason()));
  StartCopy();

  try {
    std::unique_ptr<CMainPages> pages = m_makePages(*this);
    CDlgMain dialog(*pages, {commandLine.text, TrayAvailable(), DatabasePathOf(commandLine)});
    if (m_instance) {
      m_instance->disconnect();
      QObject::connect(m_instance.get(), &CSingleInstance::comeForwardRequested, &dialog, &CDlgMain::BringToFront);
      if (askedForward) QTimer::singleShot(0, &dialog, &CDlgMain::BringToFront);
    }
    CScheduledRunner scheduled(m_db, &dialog);
    // After the first paint, which reading the whole file beside it made slower
    // the longer the journal: the file's encoding is judged from its remarks if
    // they must say it (in the rare file whose texts were read otherwise, every
    // page reads them again, as after another program's change), the copy
    // begins (a write before then begins it itself), and what is due is
    // registered or asked for once the window stands.
    const CAfterFirstPaint afterPaint(dialog, [this, copy = std::weak_ptr<StartupCopy>(m_copy), &scheduled] {
      if (m_db.fileEncoding().EndProvisionalReading()) {
        FileChange reread;
        reread.origin = ChangeOrigin::Outside;
        m_db.hub().Publish(reread);
      }
      if (const std::shared_ptr<StartupCopy> started = copy.lock()) started->Begin();
      scheduled.RunNow();
    }, kAfterPaintAtTheLatestMs);
    dialog.Run();
  } catch (const std::exception& error) {
    return Fail(UnexpectedErrorText(error).Full());
  }
  return 0;
}

// Prepares the copy of the open file, begun once the window is painted. The
// window does not wait for it; the first write of the run does, so the copy
// always holds the file as it was before the run changed anything. A failure
// is told once the window's loop runs.
void CDunroApp::StartCopy() {
  // Called on the copy's own thread: the message goes to the user-interface thread.
  const auto tellFailure = [](const CopyOutcome& outcome) {
    if (outcome.result != CopyOutcome::Result::Failed) return;
    QMetaObject::invokeMethod(
        qApp, [text = outcome.message] { Prompt().Tell(nullptr, FromUtf8(text)); }, Qt::QueuedConnection);
  };
  m_copy = StartCopyBeforeFirstWrite(m_db, CurrentDatabaseLocation(std::nullopt), tellFailure, WaitForCopyShowingIt,
                                     CopyStart::AtBegin);
}

int CDunroApp::ComeForwardInstead(const std::string& path) {
  if (m_instance->AskFirstToComeForward()) return 0;
  return Fail("Dunro ya tiene abierto el archivo de datos «" + path +
              "» en otra ventana, pero esa ventana no responde. Ciérrela, o termine ese programa, y vuelva a "
              "intentarlo.");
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
