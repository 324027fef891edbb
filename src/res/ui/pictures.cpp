// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ui/pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <memory>

#include "res/ui/picture_icon_engine.h"

namespace {

// Drawn by hand instead of through QIcon's SVG engine so that no image plugin
// is needed at run time; drawn at each size asked for, so that it is sharp at
// any scale.
QIcon IconFromPicture(const QString& name) {
  auto renderer = std::make_shared<QSvgRenderer>(QStringLiteral(":/res/%1.svg").arg(name));
  if (!renderer->isValid()) return {};
  return QIcon(new CPictureIconEngine(std::move(renderer)));
}

}  // namespace

QPixmap RenderPicture(const QString& name, int size, qreal devicePixelRatio) {
  QSvgRenderer renderer(QStringLiteral(":/res/%1.svg").arg(name));
  if (!renderer.isValid()) return {};
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
  }
  pixmap.setDevicePixelRatio(devicePixelRatio);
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

QPixmap AccountPicture(int index, qreal devicePixelRatio) {
  static const std::array<const char*, account_pictures::kCount> kNames = {"folder_closed", "folder_open", "leaf"};
  if (index < 0 || index >= account_pictures::kCount) return {};
  if (devicePixelRatio <= 0) devicePixelRatio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
  return RenderPicture(QString::fromLatin1(kNames[static_cast<size_t>(index)]), 16, devicePixelRatio);
}
