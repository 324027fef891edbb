// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTimer>
#include <fstream>

#include "import/ui/dlg_import.h"
#include "import/ui/statement_import.h"
#include "page_fixture.h"
#include "picker/ui/tree_combo_box.h"
#include "support/temp_dir.h"

namespace {

// The page with "Importar…" given to it, as the application gives it.
class ImportButtonTest : public PageTest {
 protected:
  void OpenImportingPage() {
    OpenPage();
    // Set only after OpenPage(), because page has to exist first. The lambda captures the fixture,
    // so it may run only while the fixture and its db are alive.
    page->SetImportAction([this](QWidget* parent) { return RunStatementImport(db, parent); });
  }
};

TEST_F(ImportButtonTest, StandsAfterTheThreeButtonsOfThePage) {
  OpenImportingPage();
  EXPECT_EQ(page->ImportButton()->text(), "Importar…");
  const QRect remove = page->DeleteButton()->geometry();
  const QRect import = page->ImportButton()->geometry();
  EXPECT_EQ(import.top(), remove.top());
  EXPECT_EQ(import.size(), remove.size());
  // QRect::right() is left + width - 1, so this demands that the import button starts past the
  // last pixel column of "Eliminar".
  EXPECT_GT(import.left(), remove.right());
  EXPECT_EQ(page->NewButton()->text(), "Nuevo");
  EXPECT_EQ(page->ModifyButton()->text(), "Modificar");
  EXPECT_EQ(page->DeleteButton()->text(), "Eliminar");
}

TEST_F(ImportButtonTest, ImportedRowsTakeTheirPlacesInTheList) {
  // Same accounts, remark and amount as the first statement line below, but another date: both
  // lines must still be imported, giving 1 + 2 = 3 entries.
  AddTransaction(1, "2024-01-10", 2, 1, "20.00", "RETIRADA");
  TempDir dir;
  const std::string path = dir.file("extracto.csv");
  std::ofstream(path) << "Fecha;Concepto;Importe\n05/03/2024;RETIRADA;-20,00\n04/03/2024;RETIRADA;-30,00\n";
  OpenImportingPage();

  // Cancelled: nothing happens.
  page->ImportButton()->click();
  // No file was queued in openFiles, so the chooser yields none and the grid keeps its header and
  // one entry.
  ASSERT_EQ(prompt.openChoosers.size(), 1u);
  EXPECT_EQ(prompt.openChoosers[0].title, "Importar extracto bancario");
  EXPECT_EQ(Grid().GetRowCount(), 2);

  prompt.openFiles = {QString::fromStdString(path)};
  // Queued before the click, since the click does not return while the modal dialog is open; the
  // dialog's own event loop runs this. A failed ASSERT here leaves only the lambda, not the test.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CDlgImport*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->BankPicker()->SelectByName("Banco");
    dialog->BankPicker()->SetText("Banco");
    dialog->OnImport();
  });
  page->ImportButton()->click();
  EXPECT_EQ(Count(), 3);
  ASSERT_EQ(Grid().GetRowCount(), 4);
  // In date order, not in the statement's (newest first); the last one imported selected.
  EXPECT_EQ(Cell(1, 0), "2024-01-10");
  EXPECT_EQ(Cell(2, 0), "2024-03-04");
  // A negative amount leaves the bank: -30,00 becomes 30,00 from "Banco" to "Caja".
  EXPECT_EQ(Cell(2, 1), "Banco");
  EXPECT_EQ(Cell(2, 2), "Caja");
  EXPECT_EQ(Cell(2, 3), "   30,00");
  EXPECT_EQ(Cell(3, 0), "2024-03-05");
  // The statement's last line is 04/03, which sorts to row 2, above 05/03.
  EXPECT_EQ(Grid().GetSelectedRow(), 2);
  EXPECT_EQ(prompt.told.back(), "2 movimientos importados.");
}

TEST_F(ImportButtonTest, AReadOnlyDataFileSaysSoBeforeAskingForAStatement) {
  OpenImportingPage();
  // Set once the page is already open, so the click itself must meet the read-only state.
  db.setReadOnlyReason("El archivo de datos es de solo lectura.");
  page->ImportButton()->click();
  EXPECT_EQ(prompt.told, QStringList{"El archivo de datos es de solo lectura."});
  EXPECT_TRUE(prompt.openChoosers.empty());
}

TEST_F(ImportButtonTest, AFileThatCannotBeReadIsTold) {
  OpenImportingPage();
  prompt.openFiles = {"/no/hay/extracto.csv"};
  page->ImportButton()->click();
  EXPECT_EQ(prompt.told, QStringList{"El archivo «/no/hay/extracto.csv» no existe."});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
