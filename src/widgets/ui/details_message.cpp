// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/details_message.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/ui/screen_fit.h"

namespace {

// Asks for twelve lines and sixty characters; the layout may give it as few
// as four lines when the screen leaves no more, and the rest scrolls.
class ScrollingList : public QPlainTextEdit {
 public:
  explicit ScrollingList(QWidget* parent) : QPlainTextEdit(parent) {
    setMinimumHeight(LinesHeight(4));
  }
  QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 60, LinesHeight(12)}; }

 private:
  int LinesHeight(int lines) const { return fontMetrics().lineSpacing() * lines + 2 * frameWidth() + 8; }
};

}  // namespace

CDetailsMessage::CDetailsMessage(const QString& text, const QStringList& details, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dunro"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  m_text = new QLabel(text, this);
  m_text->setWordWrap(true);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(m_text, 1);
  layout->addLayout(top);

  m_details = new ScrollingList(this);
  m_details->setReadOnly(true);
  m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_details->setPlainText(details.join(QLatin1Char('\n')));
  m_details->hide();
  layout->addWidget(m_details, 1);

  auto* buttons = new QHBoxLayout;
  m_detailsButton = new QPushButton(QStringLiteral("Detalles"), this);
  m_detailsButton->setCheckable(true);
  m_detailsButton->setAutoDefault(false);
  m_detailsButton->setVisible(!details.isEmpty());
  m_copyButton = new QPushButton(QStringLiteral("Copiar"), this);
  m_copyButton->setToolTip(QStringLiteral("Copia el mensaje y los detalles al portapapeles"));
  m_copyButton->setAutoDefault(false);
  m_copyButton->hide();
  m_okButton = new QPushButton(QStringLiteral("Aceptar"), this);
  m_okButton->setDefault(true);
  buttons->addWidget(m_detailsButton);
  buttons->addWidget(m_copyButton);
  buttons->addStretch(1);
  buttons->addWidget(m_okButton);
  layout->addLayout(buttons);

  connect(m_detailsButton, &QPushButton::toggled, this, [this](bool shown) { ShowDetails(shown); });
  connect(m_copyButton, &QPushButton::clicked, this, [this] {
    QApplication::clipboard()->setText(m_text->text() + QLatin1Char('\n') + m_details->toPlainText());
  });
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  adjustSize();
  FitWindowToScreen(this);
}

void CDetailsMessage::ShowDetails(bool shown) {
  m_detailsButton->setChecked(shown);
  m_details->setVisible(shown);
  m_copyButton->setVisible(shown);
  adjustSize();
  FitWindowToScreen(this);
}
