// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Makes a file or a folder unwritable for this process while it lives: by its
// permissions, and where those do not stop the user (root) by the immutable
// flag. Made() is false where neither works; the test then has nothing to show.
class ScopedUnwritable {
 public:
  explicit ScopedUnwritable(std::string path) : m_path(std::move(path)) {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) return;
    m_mode = info.st_mode & 07777;
    ::chmod(m_path.c_str(), m_mode & ~0222);
    if (::access(m_path.c_str(), W_OK) == 0) m_immutable = std::system(Chattr("+i").c_str()) == 0;
    m_made = ::access(m_path.c_str(), W_OK) != 0;
  }
  ~ScopedUnwritable() {
    if (m_immutable && std::system(Chattr("-i").c_str()) != 0) {
      // Nothing more to do: the folder is left to the temporary folder's removal.
    }
    if (m_mode != 0) ::chmod(m_path.c_str(), m_mode);
  }
  ScopedUnwritable(const ScopedUnwritable&) = delete;
  ScopedUnwritable& operator=(const ScopedUnwritable&) = delete;

  bool Made() const { return m_made; }

 private:
  std::string Chattr(const char* flag) const { return std::string("chattr ") + flag + " '" + m_path + "' 2>/dev/null"; }

  std::string m_path;
  mode_t m_mode = 0;
  bool m_immutable = false;
  bool m_made = false;
};
