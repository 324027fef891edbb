// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <optional>

#include "widgets/amount_mask.h"

// A masked decimal field for amounts and factors: at most 9 digits before the
// decimal separator, a settable number of decimals (default: the locale's
// currency decimals), the locale's monetary separators, no currency symbol; a
// minus sign may be typed unless refused. A text that is no number under those
// separators ("12.50" where the point groups thousands) may stand while it is
// typed, but is marked and has no value. It is never narrower than its widest
// value, so no digit of a large amount scrolls out of sight.
class CAmountField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CAmountField(QWidget* parent = nullptr);

  void SetDecimalPlaces(int decimals);
  int GetDecimalPlaces() const;
  // Whether a minus sign may be typed (a value set or read may still be negative).
  void SetNegativeAllowed(bool allowed);

  // The number the text shows; none for an empty text or one that is no number.
  std::optional<double> Value() const;
  // The same, 0 when there is none.
  double GetValue() const;
  void SetValue(double value);
  // The same; none empties the field.
  void SetValue(std::optional<double> value);

  // The raw text, read to test for empty.
  QString GetText() const;
  // Accepts an amount text of the lists (" 1.234,50" with Spanish separators,
  // leading blanks and thousands separators included) and then holds its value.
  void SetText(const QString& text);

  // The separators and decimals in use.
  const AmountSyntax& Syntax() const { return m_syntax; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateMark();
  // The width that shows "-999.999.999,99" (with this field's separators and
  // decimals) whole.
  int WidestWidth() const;
  void FitWidest();

  AmountSyntax m_syntax;
};
