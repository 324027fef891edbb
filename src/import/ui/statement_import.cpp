// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/statement_import.h"

#include "import/statement_text.h"
#include "import/ui/dlg_import.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

// Runs the import as a chain of blocking steps: a path is chosen, its bytes are loaded, the dialog
// works on both, and its summary gives the new IDs. A step that fails or is cancelled ends the
// chain with an empty list.
std::vector<std::int64_t> RunStatementImport(CppSQLite3DB& db, QWidget* parent) {
  const FileChooser chooser{QStringLiteral("Importar extracto bancario"),
                            {},
                            {QStringLiteral("Extractos bancarios (*.csv *.txt *.ofx *.qfx *.qbo *.qif)"),
                             QStringLiteral("Todos los archivos (*)")},
                            {}};
  const QString path = Prompt().ChooseOpenFile(parent, chooser);
  if (path.isEmpty()) return {};
  StatementBytes file = LoadStatementFile(ToUtf8(path));
  if (file.error) {
    Prompt().Tell(parent, FromUtf8(file.error->message));
    return {};
  }
  // The bytes are moved into the dialog, so `file` must not be read for its content below.
  CDlgImport dialog(db, path, std::move(file.bytes), parent);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Summary().newIds;
}
