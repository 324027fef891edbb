// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/statement_end_memory.h"

#include "data/date_text.h"
#include "data/path_key.h"
#include "widgets/date_mask.h"
#include "widgets/ui/qt_text.h"

// Remembers one statement end per account in the user's settings, in a group built from the data
// file's key and the account's ID. Keep writes name, date and cents there; Recall reads them back
// and returns them only when the name still matches and both values read well. Both reach the
// group through Group, so a change to its layout orphans what was kept before.
StatementEndMemory::StatementEndMemory(const std::string& dataFile)
    : m_file(QString::fromLatin1(PathKey(dataFile))),
      m_settings(QSettings::UserScope, QStringLiteral("Dunro"), QStringLiteral("Dunro")) {}

QString StatementEndMemory::Group(std::int64_t account) const {
  return QStringLiteral("extractos/") + m_file + QLatin1Char('/') + QString::number(account);
}

std::optional<StatementEnd> StatementEndMemory::Recall(std::int64_t account, const std::string& name) const {
  // The group prefix is state of the shared settings object, so endGroup must run before any
  // return.
  m_settings.beginGroup(Group(account));
  const bool same = m_settings.value(QStringLiteral("cuenta")).toString() == FromUtf8(name);
  const std::string date = ToUtf8(m_settings.value(QStringLiteral("fecha")).toString());
  bool read = false;
  const qlonglong cents = m_settings.value(QStringLiteral("centimos")).toLongLong(&read);
  m_settings.endGroup();
  // Settings can be edited by hand: a day that is no stored date proposes nothing.
  const std::string field = ToFieldDate(date);
  // The date must survive the trip to the field form and back unchanged.
  if (!same || !read || !date_mask::IsCompleteDate(field) || ToStoredDate(field) != date) return std::nullopt;
  return StatementEnd{date, cents};
}

void StatementEndMemory::Keep(std::int64_t account, const std::string& name, const StatementEnd& end) {
  m_settings.beginGroup(Group(account));
  m_settings.setValue(QStringLiteral("cuenta"), FromUtf8(name));
  m_settings.setValue(QStringLiteral("fecha"), FromUtf8(end.date));
  m_settings.setValue(QStringLiteral("centimos"), static_cast<qlonglong>(end.cents));
  m_settings.endGroup();
  // Writes to storage now instead of at a later event loop pass.
  m_settings.sync();
}
