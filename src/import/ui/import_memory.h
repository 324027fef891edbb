// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <optional>
#include <string>

#include "import/statement_description.h"

// What the import dialog keeps of one statement account between runs.
// Accounts by name: the user's settings serve every data file, and a name
// that is not in the open one is passed over.
struct RememberedImport {
  QString bank;
  QString incoming;  // default counter-account of money in
  QString outgoing;  // and of money out
  std::optional<DescriptionSource> description;  // OFX and QIF

  bool operator==(const RememberedImport&) const = default;
};

// The remembered settings of each statement key (import/statement_key.h) in
// the user's Qt settings, never in the data file.
class CImportMemory {
 public:
  // The user's settings of the program ("Dunro"; tests move them with QSettings::setPath).
  CImportMemory();

  // What was kept for `key`; empty fields where nothing was.
  RememberedImport Recall(const std::string& key) const;
  // Keeps `remembered` for `key`, replacing what was.
  void Keep(const std::string& key, const RememberedImport& remembered);

 private:
  mutable QSettings m_settings;
};
