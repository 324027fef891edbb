// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The name under which starts of the program meet for one data file: the same
// for every path that leads to the same file (symbolic links and "..", resolved),
// different for different files. Made of letters and digits only, so it serves
// as a file and socket name.
std::string InstanceKey(const std::string& databasePath);

// This process's claim on one data file, held while the object lives: an
// exclusive lock (flock) on a small file `folder`/`key`.lock. The system drops
// it when the process ends, however it ends, so a killed start never blocks
// the next one.
class InstanceLock {
 public:
  InstanceLock(const std::string& folder, const std::string& key);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process holds the claim, and also when no lock file can be
  // made (nobody is kept out then); false when another start holds it.
  bool Held() const { return m_held; }
  // False when the lock file could not be made at all.
  bool Usable() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  bool m_held = false;
};
