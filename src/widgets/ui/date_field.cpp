// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/date_field.h"

#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "widgets/date_mask.h"
#include "widgets/ui/field_mark.h"
#include "widgets/ui/qt_text.h"

namespace {

// Typing goes through the field's own key handling; this sees what arrives
// otherwise (a paste, a drop, a cut) and keeps only texts the field can hold.
class DateValidator : public QValidator {
 public:
  DateValidator(char separator, const bool& ownEdit, QObject* parent)
      : QValidator(parent), m_separator(separator), m_ownEdit(ownEdit) {}

  State validate(QString& input, int& position) const override {
    // The field's own edits are already in its form ("05/3/2024" while the
    // month is mended must not be padded).
    if (m_ownEdit) return Intermediate;
    for (const QChar c : input) {
      if (c.unicode() >= 0x80) return Invalid;
    }
    const std::optional<std::string> accepted = date_mask::Normalize(ToUtf8(input), m_separator);
    if (!accepted) return Invalid;
    const QString text = FromUtf8(*accepted);
    // Separators and zeros put in before the cursor move it along.
    const int added = static_cast<int>(text.size() - input.size());
    if (added > 0) position = std::min(static_cast<int>(text.size()), position + added);
    input = text;
    return date_mask::Classify(*accepted, m_separator) == date_mask::DateState::Complete || text.isEmpty()
               ? Acceptable
               : Intermediate;
  }

 private:
  char m_separator;
  const bool& m_ownEdit;
};

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

bool IsTypedSeparator(QChar c, char separator) {
  return c == QLatin1Char(separator) || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
         c == QLatin1Char(' ');
}

}  // namespace

CDateField::CDateField(QWidget* parent) : QLineEdit(parent), m_separator(date_mask::LocaleDateSeparator()) {
  setMaxLength(static_cast<int>(date_mask::kCompleteLength));
  setValidator(new DateValidator(m_separator, m_bOwnEdit, this));
  connect(this, &QLineEdit::textChanged, this, [this] { UpdateMark(); });
}

QString CDateField::GetText() const { return text(); }

void CDateField::SetText(const QString& text) {
  m_bYearFirst = false;
  m_typedDigits.clear();
  const std::optional<std::string> accepted = date_mask::Normalize(ToUtf8(text.trimmed()), m_separator);
  // A text that names no date leaves the field empty rather than half filled;
  // a whole date that is no day (an old file's 30/02) is shown, and marked.
  if (!accepted || accepted->size() != date_mask::kCompleteLength) {
    clear();
    return;
  }
  ShowOwnText(FromUtf8(*accepted));
}

void CDateField::ShowOwnText(const QString& text) {
  m_bOwnEdit = true;
  setText(text);
  m_bOwnEdit = false;
}

QChar CDateField::Separator() const { return QChar::fromLatin1(m_separator); }

bool CDateField::TypeYearFirst(QKeyEvent* event) {
  const QString typed = event->text();
  const bool digit = typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() < 0x80;
  const bool dash = typed == QStringLiteral("-");
  const bool atEnd = !hasSelectedText() && cursorPosition() == text().size();
  const std::string shown = ToUtf8(text());
  if (m_bYearFirst) {
    if (event->key() == Qt::Key_Backspace && atEnd) {
      const std::string shorter = shown.substr(0, shown.size() - 1);
      if (!date_mask::IsYearFirstPrefix(shorter)) {
        m_bYearFirst = false;
        m_typedDigits = shorter;
        ShowOwnText(FromUtf8(date_mask::Normalize(shorter, m_separator).value_or(std::string())));
      } else {
        ShowOwnText(FromUtf8(shorter));
      }
      return true;
    }
    if ((digit || dash) && atEnd) {
      const std::string longer = shown + ToUtf8(typed);
      if (!date_mask::IsYearFirstPrefix(longer)) return true;
      const std::optional<std::string> whole =
          longer.size() == date_mask::kCompleteLength ? date_mask::FromYearFirst(longer, m_separator) : std::nullopt;
      m_bYearFirst = !whole.has_value();
      ShowOwnText(FromUtf8(whole.value_or(longer)));
      return true;
    }
    // Other signs have no place in it; the arrows and the rest go on as usual.
    return typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier);
  }
  // Four digits typed one after the other are all the field holds: a dash
  // now says the year came first.
  if (dash && m_typedDigits.size() == 4 && DigitsOf(shown) == m_typedDigits) {
    m_bYearFirst = true;
    ShowOwnText(FromUtf8(m_typedDigits + "-"));
    return true;
  }
  return false;
}

void CDateField::FollowTypedDigits(const QString& typed) {
  const bool digit = typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() < 0x80;
  const std::string now = DigitsOf(ToUtf8(text()));
  if (digit && (now == m_typedDigits + ToUtf8(typed) || now == ToUtf8(typed)))
    m_typedDigits = now;
  else
    m_typedDigits.clear();
}

void CDateField::keyPressEvent(QKeyEvent* event) {
  // Enter goes on to the dialog's default button, which reads the date padded.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) PadParts();
  if (TypeYearFirst(event)) {
    event->accept();
    return;
  }
  struct Follow {
    CDateField* field;
    QString typed;
    ~Follow() { field->FollowTypedDigits(typed); }
  } follow{this, event->text()};
  const std::string shown = ToUtf8(text());
  const size_t from = static_cast<size_t>(hasSelectedText() ? selectionStart() : cursorPosition());
  const size_t to = from + static_cast<size_t>(hasSelectedText() ? selectedText().size() : 0);
  std::optional<date_mask::DateEdit> edit;
  bool handled = true;
  const QString typed = event->text();
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    edit = date_mask::Erase(shown, from, to, event->key() == Qt::Key_Delete, m_separator);
  } else if (typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() < 0x80) {
    edit = date_mask::TypeDigit(shown, from, to, static_cast<char>(typed[0].unicode()), m_separator);
  } else if (typed.size() == 1 && IsTypedSeparator(typed[0], m_separator)) {
    edit = date_mask::TypeSeparator(shown, from, to, m_separator);
  } else if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
    // Letters and signs have no place in a date.
  } else {
    handled = false;
  }
  if (!handled) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!edit) return;
  ShowOwnText(FromUtf8(edit->text));
  setCursorPosition(static_cast<int>(edit->cursor));
}

void CDateField::focusOutEvent(QFocusEvent* event) {
  PadParts();
  QLineEdit::focusOutEvent(event);
}

void CDateField::PadParts() {
  const std::string shown = ToUtf8(text());
  if (m_bYearFirst) {
    // "2026-1-3" left as it is: whole once read.
    if (const std::optional<std::string> whole = date_mask::FromYearFirst(shown, m_separator)) {
      m_bYearFirst = false;
      ShowOwnText(FromUtf8(*whole));
    }
    return;
  }
  const std::optional<std::string> padded = date_mask::Normalize(shown, m_separator);
  if (!padded || *padded == shown || date_mask::Classify(*padded, m_separator) != date_mask::DateState::Complete)
    return;
  const int cursor = cursorPosition();
  ShowOwnText(FromUtf8(*padded));
  setCursorPosition(std::min(static_cast<int>(padded->size()), cursor + static_cast<int>(padded->size() - shown.size())));
}

void CDateField::UpdateMark() {
  if (m_bYearFirst) {
    MarkField(this, true, QStringLiteral("Fecha incompleta: año, mes y día (AAAA-MM-DD)"));
    return;
  }
  const date_mask::DateState state = date_mask::Classify(ToUtf8(text()), m_separator);
  const bool marked = state == date_mask::DateState::Incomplete || state == date_mask::DateState::Impossible;
  MarkField(this, marked,
            state == date_mask::DateState::Impossible ? QStringLiteral("Esta fecha no existe")
                                                      : QStringLiteral("Fecha incompleta: día, mes y año (DD%1MM%1AAAA)")
                                                            .arg(Separator()));
}
