// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAbstractItemView;

// The keys of a page's list: Enter and a double click on a row press the
// page's "Modificar", Supr its "Eliminar" (with its question), so that a list
// is worked without the mouse. A button that is disabled does nothing, as
// when clicked. Owned by the view.
class CListKeys : public QObject {
  Q_OBJECT

 public:
  CListKeys(QAbstractItemView* view, QAbstractButton* open, QAbstractButton* remove);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QAbstractButton> m_open;
  QPointer<QAbstractButton> m_remove;
};
