// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/statement_wait.h"

#include <memory>

#include "import/statement_reading.h"
#include "widgets/ui/user_prompt.h"

namespace {

// Most statements read in less: no window flashes for them.
constexpr std::chrono::milliseconds kUnseenWait{150};
// Also bounds how long a press on "Detener" can go unseen, since the loop looks for it only
// between two waits.
constexpr std::chrono::milliseconds kCheckEvery{50};

}  // namespace

std::optional<StatementRead> ReadStatementShowingWait(QWidget* parent, const std::string& bytes,
                                                      const StatementOptions& options) {
  StatementReading reading(bytes, options);
  if (reading.WaitFor(kUnseenWait)) return reading.Result();
  const std::unique_ptr<WaitIndicator> wait =
      Prompt().StartWait(parent, QStringLiteral("Leyendo el extracto bancario…"));
  // The wait comes before the stop check, so a reading that ends in the same 50 ms as a stop
  // request still returns its result.
  while (!reading.WaitFor(kCheckEvery)) {
    if (wait->StopRequested()) {
      reading.Stop();
      return std::nullopt;
    }
  }
  return reading.Result();
}
