// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/import_memory.h"

#include <QSettings>
#include <QUrl>

#include "widgets/ui/qt_text.h"

namespace {

// One group per key; "/" and the other characters settings give a meaning
// are escaped.
QString Group(const std::string& key) {
  // Escaping keeps a key to a single level: "12/34" gives importacion/12%2F34, where a bare slash
  // would nest a second group. The escaped form is plain ASCII, so fromLatin1 loses nothing.
  return QStringLiteral("importacion/") + QString::fromLatin1(QUrl::toPercentEncoding(FromUtf8(key)));
}

}  // namespace

CImportMemory::CImportMemory() : m_settings(QSettings::UserScope, QStringLiteral("Dunro"), QStringLiteral("Dunro")) {}

RememberedImport CImportMemory::Recall(const std::string& key) const {
  // The open group is state of m_settings, which is why that member is mutable in a const method;
  // without the matching endGroup the next call's group would nest inside this one.
  m_settings.beginGroup(Group(key));
  RememberedImport remembered{m_settings.value(QStringLiteral("banco")).toString(),
                              m_settings.value(QStringLiteral("entradas")).toString(),
                              m_settings.value(QStringLiteral("salidas")).toString(),
                              ParseDescriptionSource(ToUtf8(m_settings.value(QStringLiteral("descripcion")).toString()))};
  m_settings.endGroup();
  return remembered;
}

void CImportMemory::Keep(const std::string& key, const RememberedImport& remembered) {
  m_settings.beginGroup(Group(key));
  m_settings.setValue(QStringLiteral("banco"), remembered.bank);
  m_settings.setValue(QStringLiteral("entradas"), remembered.incoming);
  m_settings.setValue(QStringLiteral("salidas"), remembered.outgoing);
  // An unset source removes the stored word, so a later Recall cannot bring back one from an
  // earlier Keep.
  if (remembered.description)
    m_settings.setValue(QStringLiteral("descripcion"), QString::fromLatin1(DescriptionSourceWord(*remembered.description)));
  else
    m_settings.remove(QStringLiteral("descripcion"));
  m_settings.endGroup();
  // Writes the values out now instead of waiting for Qt to do so.
  m_settings.sync();
}
