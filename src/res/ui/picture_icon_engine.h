// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>
#include <QString>
#include <memory>

class QSvgRenderer;

// An icon drawn from one of the program's SVG pictures at whatever size and
// pixel density it is shown, so that it stays sharp on a high-density screen
// and in the notification area, which asks for sizes of its own.
class CPictureIconEngine : public QIconEngine {
 public:
  // `renderer` holds a valid picture; the engine and its clones share it.
  explicit CPictureIconEngine(std::shared_ptr<QSvgRenderer> renderer);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;

 private:
  std::shared_ptr<QSvgRenderer> m_renderer;
};
