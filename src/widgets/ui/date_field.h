// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <string>

// A masked date field, day first: two digits, separator, two digits, separator,
// four digits. The separator is the first character of the locale's date
// separator ("/" without one). It is edited in place: a typed digit fills or
// overwrites, a separator after a one-digit day or month pads it ("1/3/2024"
// becomes "01/03/2024"; a day or month mended to one digit between its
// separators is padded when the field is left or Enter pressed), Backspace and
// Delete take digits and leave the separators, the arrows move. Empty is allowed; an incomplete date (shorter
// than 10 characters) or one that names no day from 01/01/1900 to 31/12/9998
// is marked until it is mended. A date typed or pasted year first, as files
// write it ("2026-01-03"), is shown as typed until it is whole and then as the
// field's date.
class CDateField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CDateField(QWidget* parent = nullptr);

  // The date text as shown ("05/03/2007"), possibly incomplete or empty.
  QString GetText() const;
  // Accepts "05/03/2007" and "05-03-2007" (any single separator), and
  // "2007-03-05" year first, and shows the date with this field's separator,
  // marked when it names no day; a text that is no date empties the field.
  void SetText(const QString& text);

  QChar Separator() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateMark();
  // "15/4/2024" becomes "15/04/2024": padded only when that makes the date whole.
  void PadParts();
  // Shows a text already in the field's form, past the validator.
  void ShowOwnText(const QString& text);
  // Typing year first: four digits and "-" show as typed; true when the key
  // was taken for that.
  bool TypeYearFirst(QKeyEvent* event);
  // After a key: the digits typed one after the other so far, when they are
  // all the field holds.
  void FollowTypedDigits(const QString& typed);

  char m_separator;
  bool m_bOwnEdit = false;
  bool m_bYearFirst = false;   // the text is a year-first date still being typed
  std::string m_typedDigits;   // the digits typed one after the other into an empty field
};
