// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class QCompleter;

// The editor's remark: several lines, no wrapping (it scrolls sideways), no
// vertical scroll bar. Enter and Return ask for "Aceptar" as in a dialog; a line
// break is typed with Shift or Ctrl held, or arrives by pasting. Tab moves on.
class CRemarkEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CRemarkEdit(QWidget* parent = nullptr);

  // Shows `text` and remembers it as the unchanged value.
  void SetRemark(const QString& text);
  // The unchanged value while the user has not edited the field, otherwise
  // what it shows: a remark with CR LF breaks from an older file comes back
  // exactly as it was when the user only looked at it.
  QString Remark() const;
  // The list of earlier remarks shown under the field: while it is open,
  // Enter, Escape and Tab are its own.
  void SetCompleter(QCompleter* completer);

 signals:
  void acceptRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_original;
  QPointer<QCompleter> m_completer;
};
