// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A message of a few lines with a long list behind "Detalles" (one line per
// item: the refused rows of an import), scrollable and open to copying, so
// that however long the list the window stays within the screen's free area
// and "Aceptar" in reach.
class CDetailsMessage : public QDialog {
  Q_OBJECT

 public:
  CDetailsMessage(const QString& text, const QStringList& details, QWidget* parent = nullptr);

  // Shows or hides the list, and fits the window to the screen again.
  void ShowDetails(bool shown);

  QLabel* TextLabel() const { return m_text; }
  QPlainTextEdit* DetailsList() const { return m_details; }
  QPushButton* DetailsButton() const { return m_detailsButton; }
  QPushButton* CopyButton() const { return m_copyButton; }
  QPushButton* OkButton() const { return m_okButton; }

 private:
  QLabel* m_text = nullptr;
  QPlainTextEdit* m_details = nullptr;
  QPushButton* m_detailsButton = nullptr;
  QPushButton* m_copyButton = nullptr;
  QPushButton* m_okButton = nullptr;
};
