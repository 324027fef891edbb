// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ui/picture_icon_engine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

// Draws an icon from an SVG renderer that the engine shares with its clones. The rendering is done
// in pixmap; paint asks it for a pixmap in device pixels and places that in the logical rectangle.
CPictureIconEngine::CPictureIconEngine(std::shared_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {}

void CPictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  // Through a pixmap of the painter's own density, so a disabled icon is greyed
  // as the style does it.
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  // A 16 x 16 rectangle at ratio 2 gets 32 x 32 pixels; the ratio set next makes them cover 16 x
  // 16 again.
  QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
  drawn.setDevicePixelRatio(ratio);
  painter->drawPixmap(rect, drawn);
}

QPixmap CPictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
  // A painter can't open on an empty pixmap.
  if (size.isEmpty()) return {};
  QPixmap drawn(size);
  drawn.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed on.
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter);
  }
  // Other modes look like the normal one, and the on/off state changes nothing.
  if (mode == QIcon::Disabled && QApplication::style() != nullptr) {
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
  }
  return drawn;
}

QList<QSize> CPictureIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> sizes;
  // Suggestions only: pixmap renders other sizes as well.
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes.append(QSize(side, side));
  return sizes;
}

// The caller owns the new engine.
QIconEngine* CPictureIconEngine::clone() const { return new CPictureIconEngine(m_renderer); }

QString CPictureIconEngine::key() const { return QStringLiteral("CPictureIconEngine"); }
