// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Bytes written to a file for a library that reads only files (libofx). The
// file is held in memory and reached through /proc, with no name in any
// folder, so a bank statement cannot outlive the process however it ends.
// Where the system gives no such file, a file of the temporary folder made
// for the owner alone (0600), removed when the object goes away.
class PrivateFile {
 public:
  explicit PrivateFile(std::string_view bytes);
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  // False when no file could be made or the bytes not all written.
  bool ok() const { return m_ok; }
  // The path the library opens, while the object lives.
  const std::string& path() const { return m_path; }

 private:
  bool OpenInMemory();
  bool OpenNamed();
  bool WriteAll(std::string_view bytes);

  int m_fd = -1;
  std::string m_path;
  std::string m_named;  // set only for the temporary folder's file
  bool m_ok = false;
};
