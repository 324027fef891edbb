// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ui/fonts.h"

#include <QFontDatabase>

namespace {

// Metrically close to the Windows faces first, then common Linux sans-serifs.
const QStringList& SansFallbacks() {
  // Order is preference: InstalledFamily stops at the first one installed.
  static const QStringList families = {"Liberation Sans", "Arimo", "Noto Sans", "DejaVu Sans"};
  return families;
}

QFont SansFont(const QString& preferred, int pointSize) {
  QFont font(InstalledFamily(preferred, SansFallbacks()), pointSize);
  // Guides Qt's font matching towards a sans-serif should the family not supply what is needed.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

QString InstalledFamily(const QString& preferred, const QStringList& fallbacks) {
  if (QFontDatabase::hasFamily(preferred)) return preferred;
  for (const QString& family : fallbacks) {
    if (QFontDatabase::hasFamily(family)) return family;
  }
  // Reached when neither the preferred family nor a fallback is installed, so callers get a family
  // name even then.
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont DialogFont() { return SansFont(QStringLiteral("MS Sans Serif"), 8); }

QFont HeaderFont() {
  // The family is resolved at regular weight; bold is set afterwards, so it applies to a fallback
  // too.
  QFont font = SansFont(QStringLiteral("Tahoma"), 8);
  font.setBold(true);
  return font;
}
