#pragma once

#include <QLineEdit>

#include "widgets/amount_mask.h"

// A masked decimal field for amounts and factors: at most 9 digits before the
// decimal separator, a settable number of decimals (default: the locale's
// currency decimals), the locale's monetary separators, no currency symbol; a
// minus sign may be typed.
class CAmountField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CAmountField(QWidget* parent = nullptr);

  void SetDecimalPlaces(int decimals);
  int GetDecimalPlaces() const;

  // The value as a double (0 for an empty field).
  double GetValue() const;
  void SetValue(double value);

  // The raw text, read to test for empty.
  QString GetText() const;
  // Accepts an amount text of the lists (" 1.234,50" with Spanish separators,
  // leading blanks and thousands separators included) and then holds its value.
  void SetText(const QString& text);

  // The separators and decimals in use.
  const AmountSyntax& Syntax() const { return m_syntax; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  AmountSyntax m_syntax;
};
