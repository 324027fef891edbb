// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "register/reconcile_proposal.h"

// The end of the last statement imported into each account of one data file,
// which "Conciliar…" proposes the next time, after a restart too. It is the
// user's, not the book's (the Windows program shares the file), so it lives
// in the user's Qt settings, under a key of the file's path.
class StatementEndMemory {
 public:
  // `dataFile` as the connection names it (CppSQLite3DB::fileName).
  explicit StatementEndMemory(const std::string& dataFile);

  // What was kept for `account` under the name `name`; none when nothing
  // was, it does not read, or it was kept for another name (an account
  // deleted since, whose ID a new one took, or renamed).
  std::optional<StatementEnd> Recall(std::int64_t account, const std::string& name) const;
  // Keeps `end` for `account`, named `name`, replacing what was.
  void Keep(std::int64_t account, const std::string& name, const StatementEnd& end);

 private:
  QString Group(std::int64_t account) const;

  QString m_file;
  mutable QSettings m_settings;
};
