// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/amount_field.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <string>

#include "data/number_separators.h"
#include "widgets/ui/field_mark.h"
#include "widgets/ui/qt_text.h"

namespace {

// Refuses every edit after which no number could be typed; texts that are no
// number yet may stand, so that an edit inside the digits is never refused.
class AmountValidator : public QValidator {
 public:
  AmountValidator(const AmountSyntax& syntax, QObject* parent) : QValidator(parent), m_syntax(syntax) {}

  State validate(QString& input, int& position) const override {
    amount_mask::InputState state = amount_mask::ClassifyInput(ToUtf8(input), m_syntax);
    if (state == amount_mask::InputState::Refused) {
      // A pasted "45,90 €" or "-1.234,56 EUR": the number without its currency and blanks.
      const std::string cleaned = amount_mask::CleanPastedAmount(ToUtf8(input));
      state = amount_mask::ClassifyInput(cleaned, m_syntax);
      if (state == amount_mask::InputState::Refused) return Invalid;
      const QString text = FromUtf8(cleaned);
      position = std::min(position, static_cast<int>(text.size()));
      if (input.size() - text.size() > 1) position = static_cast<int>(text.size());
      input = text;
    }
    if (state == amount_mask::InputState::Readable) return Acceptable;
    return input.trimmed().isEmpty() ? Acceptable : Intermediate;
  }

 private:
  const AmountSyntax& m_syntax;  // the field's own, so a change of decimals applies at once
};

}  // namespace

CAmountField::CAmountField(QWidget* parent)
    : QLineEdit(parent), m_syntax(amount_mask::LocaleMonetarySyntax()) {
  setValidator(new AmountValidator(m_syntax, this));
  connect(this, &QLineEdit::textChanged, this, [this] { UpdateMark(); });
  FitWidest();
}

void CAmountField::SetDecimalPlaces(int decimals) {
  const std::optional<double> value = Value();
  // Ten: conversion factors keep that many.
  m_syntax.decimals = std::clamp(decimals, 0, 10);
  if (value) SetValue(*value);
  FitWidest();
}

int CAmountField::GetDecimalPlaces() const { return m_syntax.decimals; }

void CAmountField::SetNegativeAllowed(bool allowed) { m_syntax.negative = allowed; }

std::optional<double> CAmountField::Value() const { return amount_mask::ParseAmount(ToUtf8(text()), m_syntax); }

double CAmountField::GetValue() const { return Value().value_or(0.0); }

void CAmountField::SetValue(double value) { setText(FromUtf8(amount_mask::FormatForField(value, m_syntax))); }

void CAmountField::SetValue(std::optional<double> value) {
  if (value)
    SetValue(*value);
  else
    clear();
}

QString CAmountField::GetText() const { return text(); }

void CAmountField::SetText(const QString& text) {
  const std::string utf8 = ToUtf8(text);
  if (text.trimmed().isEmpty()) {
    clear();
    return;
  }
  // The lists write amounts with the number separators, which may differ from
  // the monetary ones the field shows; read as monetary first, "12.50" would be
  // 1250 where the monetary thousands separator is a point.
  const NumberSeparators& number = CurrentSeparators();
  std::optional<double> value = amount_mask::ParseAmount(utf8, AmountSyntax{number.decimal, number.thousands, -1});
  if (!value) value = amount_mask::ParseAmount(utf8, m_syntax);
  if (!value) {
    clear();
    return;
  }
  SetValue(*value);
}

int CAmountField::WidestWidth() const {
  std::string widest = "-";
  for (int group = 0; group < amount_mask::kMaxIntegerDigits / 3; ++group)
    widest += (group == 0 ? std::string() : m_syntax.thousands) + "999";
  if (m_syntax.decimals > 0) widest += m_syntax.decimal + std::string(static_cast<size_t>(m_syntax.decimals), '9');
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins() + contentsMargins();
  // QLineEdit keeps two pixels beside its text on each side, and one for the cursor.
  const int inner = fontMetrics().horizontalAdvance(FromUtf8(widest)) + 2 * 2 + 1 + margins.left() + margins.right();
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, fontMetrics().height()), this).width();
}

void CAmountField::FitWidest() { setMinimumWidth(WidestWidth()); }

void CAmountField::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitWidest();
}

void CAmountField::UpdateMark() {
  const bool unreadable = !text().trimmed().isEmpty() && !Value();
  QString hint;
  if (unreadable) {
    hint = FromUtf8(amount_mask::WhyNoNumber(ToUtf8(text()), m_syntax)) + QLatin1Char('.');
    hint[0] = hint[0].toUpper();
  }
  MarkField(this, unreadable, hint);
}

void CAmountField::keyPressEvent(QKeyEvent* event) {
  // The keypad's decimal key means the decimal separator whatever it prints,
  // as in spreadsheets.
  const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                             (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
  if (keypadDecimal && m_syntax.decimals > 0) {
    insert(FromUtf8(m_syntax.decimal));
    return;
  }
  QLineEdit::keyPressEvent(event);
}
