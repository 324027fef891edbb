// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/path_key.h"

#include <cstdint>
#include <cstdio>

// Hashes the path's bytes as given, so "a" and "./a" count as different paths, and zero-pads the
// hex to 16 digits.
std::string PathKey(const std::string& path) {
  // FNV-1a, 64 bits.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : path) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
