// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/ui/copy_wait.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "copies/startup_copy.h"
#include "widgets/ui/user_prompt.h"

namespace {

// Holds the caller until the start-up copy has ended: silently for up to 100 ms, then with a wait
// on screen from which the user can stop the copy.
constexpr std::chrono::milliseconds kUnseenWait{100};
constexpr std::chrono::milliseconds kCheckEvery{50};

}  // namespace

void WaitForCopyShowingIt(StartupCopy& copy) {
  if (copy.WaitFor(kUnseenWait)) return;
  QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  const std::unique_ptr<WaitIndicator> wait = Prompt().StartWait(
      front, QStringLiteral("Dunro termina la copia automática del archivo de datos antes de escribir en él. "
                            "Pulse Detener para seguir sin copia esta vez."));
  bool stopped = false;
  while (!copy.WaitFor(kCheckEvery)) {
    // Stop() only raises a flag, so the loop runs on until WaitFor reports the end; `stopped`
    // keeps the request to a single call.
    if (!stopped && wait->StopRequested()) {
      copy.Stop();
      stopped = true;
    }
  }
}
