// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/scheduled_runner.h"

#include <QDateTime>
#include <QWidget>

#include "accounts/account_cache.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "planning/ui/dlg_due_scheduled.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

// Sorts the occurrences planned up to today by their template's automatic flag: flagged ones are
// registered in one batch and told in one message, the rest go to a modal dialog afterwards.
// CScheduledRunner repeats this through a single-shot timer: RunNow arms it before doing the work,
// and its timeout calls RunNow again. The constructor only connects the timer, so nothing happens
// until RunNow is first called.
void RunDueScheduled(CppSQLite3DB& db, QWidget* parent) {
  GuardedAction(parent, [&] {
    CAccountCache accounts;
    accounts.Reload(db);
    std::vector<ScheduledTemplate> templates = ReadScheduled(db);
    if (templates.empty()) return;
    const std::vector<PlannedOccurrence> due = PlannedUntil(templates, accounts, CalendarDay::Today());
    std::vector<OccurrenceChoice> automatic;
    std::vector<PlannedOccurrence> asked;
    for (const PlannedOccurrence& occurrence : due) {
      const auto scheduled = std::find_if(templates.begin(), templates.end(),
                                          [&](const ScheduledTemplate& t) { return t.id == occurrence.templateId; });
      // An occurrence whose template is not found is asked about, not registered unasked.
      if (scheduled != templates.end() && scheduled->automatic) automatic.push_back({occurrence, true});
      else asked.push_back(occurrence);
    }
    if (!automatic.empty()) {
      const RegistrationResult result = RegisterOccurrences(db, accounts, automatic);
      QString text;
      if (!result.newIds.empty()) text = FromUtf8(RegisteredText(result.newIds.size())) + QStringLiteral(".");
      // Refusals follow the count, one per line; the break is left out while the text is still
      // empty.
      for (const std::string& line : result.refused) text += (text.isEmpty() ? "" : "\n") + FromUtf8(line);
      if (!text.isEmpty()) Prompt().Tell(parent, text);
    }
    if (!asked.empty()) {
      CDlgDueScheduled dialog(db, asked, parent);
      dialog.exec();
    }
  });
}

CScheduledRunner::CScheduledRunner(CppSQLite3DB& db, QWidget* window) : QObject(window), m_db(db), m_window(window) {
  m_midnight.setSingleShot(true);
  connect(&m_midnight, &QTimer::timeout, this, &CScheduledRunner::RunNow);
}

void CScheduledRunner::ArmMidnight() {
  const QDateTime now = QDateTime::currentDateTime();
  // Aims one second past midnight: at 23:59:30 the wait is 31000 ms.
  const QDateTime midnight(now.date().addDays(1), QTime(0, 0, 1));
  m_midnight.start(static_cast<int>(std::max<qint64>(1000, now.msecsTo(midnight))));
}

void CScheduledRunner::RunNow() {
  // Armed before the work because the dialog can stay open past midnight: the timer then fires
  // inside its event loop, and that call must still set the next one.
  ArmMidnight();
  // A due window still open from the last run (the computer left on over midnight) is enough.
  if (m_running) return;
  m_running = true;
  RunDueScheduled(m_db, m_window);
  m_running = false;
}
