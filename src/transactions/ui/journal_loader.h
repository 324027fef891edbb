// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/number_separators.h"
#include "data/file_encoding.h"
#include "accounts/account_cache.h"

class JournalStore;

// Reads the whole journal on a thread of its own, over a read-only connection
// of its own to the same file, and hands the rows to the user-interface thread
// when they are all read. The list stays usable meanwhile.
class CJournalLoader : public QObject {
  Q_OBJECT

 public:
  using Loaded = std::function<void(std::unique_ptr<JournalStore>)>;
  using Failed = std::function<void()>;

  // Starts reading `path` (text in `encoding`) with the names of `cache`.
  // `loaded` or `failed` runs later on this object's thread, unless Stop()
  // comes first.
  CJournalLoader(std::string path, FileEncoding encoding, CAccountCache cache, NumberSeparators separators,
                 Loaded loaded, Failed failed, QObject* parent = nullptr);
  // Stops the reading and waits for its thread.
  ~CJournalLoader() override;

  // Stops the reading; neither callback runs after this.
  void Stop();

 private:
  void Read(std::string path, FileEncoding encoding, CAccountCache cache, NumberSeparators separators);
  void Deliver(std::shared_ptr<JournalStore> store, bool ok);

  Loaded m_loaded;
  Failed m_failed;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
