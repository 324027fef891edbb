// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "data/lock_wait.h"
#include "widgets/ui/wait_indicator.h"

class CppSQLite3DB;

// While a statement of the program waits for another program's lock on the data
// file, shows so through the prompter's long wait: the windows stay painted and
// "Detener" stops the wait (the action then fails as on a busy file, and the
// entries stay where they are). Listens on the connection while it lives.
class CLockWaitIndicator : public LockWaitListener {
 public:
  explicit CLockWaitIndicator(CppSQLite3DB& db);
  ~CLockWaitIndicator() override;
  CLockWaitIndicator(const CLockWaitIndicator&) = delete;
  CLockWaitIndicator& operator=(const CLockWaitIndicator&) = delete;

  bool KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) override;
  void WaitOver() override;

 private:
  CppSQLite3DB& m_db;
  std::unique_ptr<WaitIndicator> m_indicator;
};
