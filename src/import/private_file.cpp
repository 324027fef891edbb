// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/private_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

PrivateFile::PrivateFile(std::string_view bytes) {
  if (OpenInMemory() || OpenNamed()) m_ok = WriteAll(bytes);
}

PrivateFile::~PrivateFile() {
  if (!m_named.empty()) std::remove(m_named.c_str());
  if (m_fd >= 0) close(m_fd);
}

// True when a memory file reachable by its /proc path is open; fails where
// memfd_create is refused or /proc is not mounted.
bool PrivateFile::OpenInMemory() {
  const int fd = memfd_create("dunro-ofx", MFD_CLOEXEC);
  if (fd < 0) return false;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fchmod(fd, 0600) != 0 || access(path.c_str(), R_OK) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  m_path = path;
  return true;
}

// True when a fresh file of the temporary folder is open (mkstemp makes it 0600).
bool PrivateFile::OpenNamed() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return false;
  std::string pattern = (folder / "dunro-ofx-XXXXXX").string();
  m_fd = mkstemp(pattern.data());
  if (m_fd < 0) return false;
  m_path = m_named = pattern;
  return true;
}

bool PrivateFile::WriteAll(std::string_view bytes) {
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = write(m_fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}
