// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <memory>
#include <string>

#include "app/instance_lock.h"

// One window per data file. The first start on a file holds its claim and
// listens; a later start on the same file asks the first one to come forward
// and then ends, instead of opening a second window on the file.
class CSingleInstance : public QObject {
  Q_OBJECT

 public:
  // Claims `databasePath`, meeting other starts in `folder` (the user's runtime
  // folder when empty). The first start listens at once, so a later one is
  // answered even while this one is still starting.
  explicit CSingleInstance(const std::string& databasePath, const std::string& folder = {});
  ~CSingleInstance() override;

  // True when this start holds the file.
  bool IsFirst() const { return m_lock->Held(); }

  // A later start: asks the first to come forward, waiting up to `timeoutMs`
  // for its answer (events go on meanwhile); true when it answered.
  bool AskFirstToComeForward(int timeoutMs = 5000);

  // The folder where starts meet: $XDG_RUNTIME_DIR, else the temporary folder.
  static std::string MeetingFolder();

 signals:
  // A later start on the same file asked for the window.
  void comeForwardRequested();

 private:
  void Answer();

  std::string m_socketPath;
  std::unique_ptr<InstanceLock> m_lock;
  std::unique_ptr<QLocalServer> m_server;
};
