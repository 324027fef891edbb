#include "widgets/ui/amount_field.h"

#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "data/number_separators.h"
#include "widgets/ui/qt_text.h"

namespace {

// Refuses every edit that leaves no amount the field may hold.
class AmountValidator : public QValidator {
 public:
  AmountValidator(const AmountSyntax& syntax, QObject* parent) : QValidator(parent), m_syntax(syntax) {}

  State validate(QString& input, int&) const override {
    if (!amount_mask::IsAcceptableInput(ToUtf8(input), m_syntax)) return Invalid;
    return amount_mask::ParseAmount(ToUtf8(input), m_syntax) || input.trimmed().isEmpty() ? Acceptable
                                                                                            : Intermediate;
  }

 private:
  const AmountSyntax& m_syntax;  // the field's own, so a change of decimals applies at once
};

}  // namespace

CAmountField::CAmountField(QWidget* parent)
    : QLineEdit(parent), m_syntax(amount_mask::LocaleMonetarySyntax()) {
  setValidator(new AmountValidator(m_syntax, this));
}

void CAmountField::SetDecimalPlaces(int decimals) {
  const bool filled = !text().trimmed().isEmpty();
  const double value = GetValue();
  m_syntax.decimals = std::clamp(decimals, 0, 9);
  if (filled) SetValue(value);
}

int CAmountField::GetDecimalPlaces() const { return m_syntax.decimals; }

double CAmountField::GetValue() const {
  return amount_mask::ParseAmount(ToUtf8(text()), m_syntax).value_or(0.0);
}

void CAmountField::SetValue(double value) { setText(FromUtf8(amount_mask::FormatForField(value, m_syntax))); }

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

void CAmountField::keyPressEvent(QKeyEvent* event) {
  // The keypad's decimal key means the decimal separator whatever it prints.
  const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                             (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
  if (keypadDecimal && m_syntax.decimals > 0) {
    insert(FromUtf8(m_syntax.decimal));
    return;
  }
  QLineEdit::keyPressEvent(event);
}
