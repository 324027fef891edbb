#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// FNV-1a: stable across builds and runs, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string InstanceKey(const std::string& databasePath) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(databasePath, error), error);
  if (error) resolved = fs::absolute(databasePath, error).lexically_normal();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(resolved.string())));
  return std::string("dunro-") + hex;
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
