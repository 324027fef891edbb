#include "res/ui/pictures.h"

#include <QPainter>
#include <QSvgRenderer>
#include <array>

namespace {

// Drawn by hand instead of through QIcon's SVG engine so that every size is a
// plain pixmap and no image plugin is needed at run time.
QIcon IconFromPicture(const QString& name) {
  QIcon icon;
  for (const int size : {16, 32, 48}) {
    const QPixmap pixmap = RenderPicture(name, size);
    if (pixmap.isNull()) return {};
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QPixmap RenderPicture(const QString& name, int size) {
  QSvgRenderer renderer(QStringLiteral(":/res/%1.svg").arg(name));
  if (!renderer.isValid()) return {};
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return pixmap;
}

QIcon AppIcon() {
  static const QIcon icon = IconFromPicture(QStringLiteral("icon128"));
  return icon;
}

QIcon PageIcon(int id) {
  if (id < picture_ids::kPageTransactions || id > picture_ids::kPageStatistics) return {};
  return IconFromPicture(QStringLiteral("icon%1").arg(id));
}

QPixmap AccountPicture(int index) {
  static const std::array<const char*, account_pictures::kCount> kNames = {"folder_closed", "folder_open", "leaf"};
  if (index < 0 || index >= account_pictures::kCount) return {};
  return RenderPicture(QString::fromLatin1(kNames[static_cast<size_t>(index)]), 16);
}
