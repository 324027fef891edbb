// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

// Makes a uniquely named folder through mkdtemp, which fills in the pattern's X's in place, and
// deletes it again on destruction.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dunro-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  // Failures land in error, because an exception leaving a destructor would end the test program.
  std::error_code error;
  std::filesystem::remove_all(m_path, error);
}

std::string TempDir::file(const std::string& name) const { return m_path + "/" + name; }
