// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "data/path_key.h"

namespace fs = std::filesystem;

std::string InstanceKey(const std::string& databasePath) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(databasePath, error), error);
  if (error) resolved = fs::absolute(databasePath, error).lexically_normal();
  return "dunro-" + PathKey(resolved.string());
}

InstanceLock::InstanceLock(const std::string& folder, const std::string& key) {
  const std::string path = folder + "/" + key + ".lock";
  m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) {
    // Without a lock file one window per file cannot be kept; starting anyway
    // is better than not starting at all.
    m_held = true;
    return;
  }
  m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

InstanceLock::~InstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}
