#include "widgets/ui/date_field.h"

#include <QValidator>

#include "widgets/date_mask.h"
#include "widgets/ui/qt_text.h"

namespace {

// Refuses every edit after which the text could no longer become a valid date,
// and puts the separators in as the digits are typed.
class DateValidator : public QValidator {
 public:
  DateValidator(char separator, QObject* parent) : QValidator(parent), m_separator(separator) {}

  State validate(QString& input, int& position) const override {
    for (const QChar c : input) {
      if (c.unicode() >= 0x80) return Invalid;
    }
    const std::optional<std::string> accepted = date_mask::AcceptEdit(ToUtf8(input), m_separator);
    if (!accepted) return Invalid;
    const QString text = FromUtf8(*accepted);
    // Separators put in before the cursor move it along.
    const int added = static_cast<int>(text.size() - input.size());
    if (added > 0) position = std::min(static_cast<int>(text.size()), position + added);
    input = text;
    const bool done = text.isEmpty() || text.size() == static_cast<qsizetype>(date_mask::kCompleteLength);
    return done ? Acceptable : Intermediate;
  }

 private:
  char m_separator;
};

}  // namespace

CDateField::CDateField(QWidget* parent) : QLineEdit(parent), m_separator(date_mask::LocaleDateSeparator()) {
  setMaxLength(static_cast<int>(date_mask::kCompleteLength));
  setValidator(new DateValidator(m_separator, this));
}

QString CDateField::GetText() const { return text(); }

void CDateField::SetText(const QString& text) {
  const std::optional<std::string> accepted = date_mask::AcceptEdit(ToUtf8(text.trimmed()), m_separator);
  // A text that names no date leaves the field empty rather than half filled.
  if (!accepted || accepted->size() != date_mask::kCompleteLength) {
    clear();
    return;
  }
  setText(FromUtf8(*accepted));
}

QChar CDateField::Separator() const { return QChar::fromLatin1(m_separator); }
