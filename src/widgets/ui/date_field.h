#pragma once

#include <QLineEdit>

// A masked date field, day first: two digits, separator, two digits, separator,
// four digits. The separator is the first character of the locale's date
// separator ("/" without one). Empty is allowed; a text shorter than 10
// characters is an incomplete date. Only valid dates from 01/01/1900 to
// 31/12/9998 can be completed.
class CDateField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CDateField(QWidget* parent = nullptr);

  // The date text as shown ("05/03/2007"), possibly incomplete or empty.
  QString GetText() const;
  // Accepts "05/03/2007" and "05-03-2007" (any single separator) and shows the
  // date with this field's separator; the empty text empties the field.
  void SetText(const QString& text);

  QChar Separator() const;

 private:
  char m_separator;
};
