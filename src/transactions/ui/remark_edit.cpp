// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/remark_edit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>

// A plain text field for remarks that gives back an unedited text exactly as it was set, and sorts
// Enter into accepting or breaking the line. SetRemark and Remark work together through the
// document's modified flag.
CRemarkEdit::CRemarkEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
}

void CRemarkEdit::SetRemark(const QString& text) {
  m_original = text;
  setPlainText(text);
  document()->setModified(false);
}

QString CRemarkEdit::Remark() const {
  // Undoing all edits clears the flag too, and the original is returned again.
  if (!document()->isModified()) return m_original;
  // toPlainText() would turn non-breaking spaces into plain ones; only the
  // document's own line breaks are translated.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void CRemarkEdit::SetCompleter(QCompleter* completer) { m_completer = completer; }

void CRemarkEdit::keyPressEvent(QKeyEvent* event) {
  if (m_completer && m_completer->popup()->isVisible()) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        event->ignore();
        return;
      default:
        break;
    }
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's own modifier is not among these, so its Enter accepts as well.
  const Qt::KeyboardModifiers breakers = Qt::ShiftModifier | Qt::ControlModifier;
  if (enter && !(event->modifiers() & breakers)) {
    event->accept();
    emit acceptRequested();
    return;
  }
  if (enter) {
    // Qt's own Shift+Enter would insert a line separator, which Remark() does not translate; "\n"
    // starts a new paragraph, which it does.
    insertPlainText(QStringLiteral("\n"));
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
