// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>

#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"

namespace {

// Caja holds Efectivo (which holds Bolsillo); Banco is a leaf.
const std::string kAccounts =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>\n<root>\n<folder name=\"Caja\">\n<folder name=\"Efectivo\">\n"
    "<item name=\"Bolsillo\">\n</item>\n</folder>\n</folder>\n<item name=\"Banco\">\n</item>\n</folder>\n</root>";

// The numbers that PictureOf and ChosenPicture are compared with below: a collapsed folder, an
// expanded folder and an item without children. A picker that shows no picture answers -1 instead.
constexpr int kClosed = 0;
constexpr int kOpen = 1;
constexpr int kLeaf = 2;

// Walks the whole tree in display order, collapsed branches included, and returns the first item
// whose text matches exactly, or nullptr. Each name occurs once in kAccounts, so the first match
// is the one meant.
QTreeWidgetItem* Find(CComboTree* tree, const QString& text) {
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

// A dialog with two pickers filled with the same text, as the transaction editor has.
class PickerTest : public ::testing::Test {
 protected:
  // Both pickers are children of the dialog and get their accounts before it is shown. The dialog
  // is made the active window because several tests ask QApplication for the focus widget, which
  // is null without an active window.
  void SetUp() override {
    dialog = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(dialog.get());
    from = new CTreeComboBox(dialog.get());
    to = new CTreeComboBox(dialog.get());
    layout->addWidget(from);
    layout->addWidget(to);
    dialog->resize(240, 90);
    from->LoadFromXml(kAccounts);
    to->LoadFromXml(kAccounts);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // Which picker is open is state shared by the whole class, so a tree left open would leak into
  // the next test. The static call needs no picker pointer, so it also works after a test has
  // deleted one.
  void TearDown() override { CTreeComboBox::CloseOpenPicker(); }

  // Owns both pickers through Qt's parent link; the raw pointers below must not be used once it is
  // gone.
  std::unique_ptr<QWidget> dialog;
  CTreeComboBox* from = nullptr;
  CTreeComboBox* to = nullptr;
};

// kAccounts has a surplus folder end tag after Banco. Two top-level items are still expected, so
// the extra tag must neither move Banco into Caja nor lose it.
TEST_F(PickerTest, LoadingGivesOneCollapsedItemPerAccountWithFolderAndLeafPictures) {
  CComboTree* tree = from->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* caja = tree->topLevelItem(0);
  QTreeWidgetItem* banco = tree->topLevelItem(1);
  EXPECT_EQ(caja->text(0), "Caja");
  EXPECT_EQ(banco->text(0), "Banco");
  EXPECT_EQ(CComboTree::PictureOf(caja), kClosed);
  EXPECT_EQ(CComboTree::PictureOf(banco), kLeaf);
  EXPECT_FALSE(caja->isExpanded());
  ASSERT_EQ(caja->childCount(), 1);
  EXPECT_EQ(caja->child(0)->text(0), "Efectivo");
  EXPECT_EQ(caja->child(0)->child(0)->text(0), "Bolsillo");
  EXPECT_EQ(from->GetText(), "");
  EXPECT_EQ(from->ChosenPicture(), -1);
  EXPECT_EQ(from->Edit()->objectName(), "1025");
}

// The cases run down the order of preference: a name attribute wins over the value, an item with
// another attribute but no name shows its value, and an empty element shows its own name. The last
// two check that entities are decoded once and that accents and a percent sign come through
// unchanged.
TEST(PickerItemTextTest, ItemTextIsNameAttributeElseValueElseElementName) {
  struct Case {
    std::string xml;
    QString text;
  };
  const Case cases[] = {
      {"<r><item name=\"Caja\">valor</item></r>", "Caja"},
      {"<r><item id=\"1\">valor</item></r>", "valor"},
      {"<r><cuenta/></r>", "cuenta"},
      {"<r><item name=\"Tom &amp; &quot;J&quot; &lt;x&gt;\"/></r>", "Tom & \"J\" <x>"},
      {"<r><item name=\"Año 10%\"/></r>", QString::fromUtf8("Año 10%")},
  };
  // One picker serves all the cases, so the count of one after each load also shows that the
  // previous item was replaced rather than added to.
  CTreeComboBox picker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    picker.LoadFromXml(c.xml);
    ASSERT_EQ(picker.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(picker.Tree()->topLevelItem(0)->text(0), c.text);
  }
}

TEST_F(PickerTest, SettingANameSelectsItExpandingItsBranchAndShowsItsPicture) {
  // The spy has to exist before SetText, or the signal it counts would be missed. The count of 1
  // further down means that selecting the item in the tree on the way causes no second
  // textChanged.
  QSignalSpy changes(from, &CTreeComboBox::textChanged);
  from->SetText("Bolsillo");
  QTreeWidgetItem* bolsillo = Find(from->Tree(), "Bolsillo");
  EXPECT_EQ(from->Tree()->currentItem(), bolsillo);
  EXPECT_TRUE(bolsillo->isSelected());
  // Bolsillo lies two folders deep, so both ancestors have to open for it to be visible; opening
  // them also switches their pictures from closed to open.
  EXPECT_TRUE(Find(from->Tree(), "Caja")->isExpanded());
  EXPECT_TRUE(Find(from->Tree(), "Efectivo")->isExpanded());
  EXPECT_EQ(CComboTree::PictureOf(Find(from->Tree(), "Caja")), kOpen);
  EXPECT_EQ(from->ChosenPicture(), kLeaf);
  EXPECT_EQ(from->GetText(), "Bolsillo");
  EXPECT_EQ(from->toolTip(), "Bolsillo");
  EXPECT_EQ(changes.count(), 1);

  // Empty text drops the picture but leaves the tree's selection where it was.
  from->SetText("");
  EXPECT_EQ(from->ChosenPicture(), -1);
  EXPECT_EQ(from->Tree()->currentItem(), bolsillo);
  EXPECT_EQ(from->toolTip(), "");
}

TEST_F(PickerTest, AnUnknownNameFindsNothingAndChangesNothing) {
  // A real choice is made first, so that a failed search has a current item and a picture it could
  // wrongly disturb.
  from->SetText("Banco");
  QTreeWidgetItem* banco = from->Tree()->currentItem();
  EXPECT_FALSE(from->SelectByName("banco"));  // letter case matters
  EXPECT_FALSE(from->SelectByName("Nadie"));
  EXPECT_EQ(from->Tree()->currentItem(), banco);
  EXPECT_EQ(from->ChosenPicture(), kLeaf);
  // A shown name that is in no item leaves the control without a picture.
  from->SetText("Nadie");
  // SetText takes the name although the search fails, so text and picture can disagree: "Nadie"
  // stays shown with -1 as its picture.
  EXPECT_EQ(from->ChosenPicture(), -1);
  EXPECT_EQ(from->GetText(), "Nadie");
}

TEST_F(PickerTest, TheTreeOpensBelowTheControlAsWideAsIt) {
  from->ToggleDropDown();
  ASSERT_TRUE(from->IsDropDownOpen());
  EXPECT_EQ(CTreeComboBox::OpenPicker(), from);
  const QRect tree = from->Tree()->geometry();
  // The tree is placed in screen coordinates, so the control's lower left corner has to be mapped
  // to the screen before the two can be compared.
  EXPECT_EQ(tree.topLeft(), from->mapToGlobal(QPoint(0, from->height())));
  EXPECT_EQ(tree.width(), from->width());
  // The dialog is resized to a height of 90, so a tree of 220 has to reach beyond the dialog's
  // lower edge.
  EXPECT_EQ(tree.height(), 220);
  from->ToggleDropDown();
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
  EXPECT_FALSE(from->Tree()->isVisible());
}

TEST_F(PickerTest, EscapeClosesTheTreeAndKeepsTheEarlierChoice) {
  from->SetText("Banco");
  from->ToggleDropDown();
  // Moving the current item in the open tree is not yet a choice. Escape drops that move, so the
  // text and picture set by SetText must survive it.
  from->Tree()->setCurrentItem(Find(from->Tree(), "Caja"));
  QTest::keyClick(from->Tree(), Qt::Key_Escape);
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_EQ(from->GetText(), "Banco");
  EXPECT_EQ(from->ChosenPicture(), kLeaf);
}

TEST_F(PickerTest, EnterChoosesFoldersAndLeavesAlikeAndGivesTheEditTheFocus) {
  struct Case {
    QString item;
    int picture;
  };
  // The rounds share one picker: the second opens the tree with Caja already chosen and must
  // replace it. Caja keeps the closed picture because choosing a folder does not expand it.
  for (const Case& c : {Case{"Caja", kClosed}, Case{"Banco", kLeaf}}) {
    SCOPED_TRACE(c.item.toStdString());
    from->ToggleDropDown();
    ASSERT_TRUE(from->IsDropDownOpen());
    from->Tree()->setCurrentItem(Find(from->Tree(), c.item));
    QTest::keyClick(from->Tree(), Qt::Key_Return);
    EXPECT_FALSE(from->IsDropDownOpen());
    EXPECT_EQ(from->GetText(), c.item);
    EXPECT_EQ(from->ChosenPicture(), c.picture);
    // After a choice the edit has the focus and its whole text is selected, not just a cursor
    // placed in it.
    EXPECT_EQ(from->Edit()->selectedText(), c.item);
    EXPECT_EQ(QApplication::focusWidget(), from->Edit());
  }
}

TEST_F(PickerTest, ClickingAFolderChoosesItButItsExpandButtonOnlyExpandsIt) {
  from->ToggleDropDown();
  CComboTree* tree = from->Tree();
  QTreeWidgetItem* caja = Find(tree, "Caja");
  const QRect row = tree->visualItemRect(caja);
  // The item's rectangle begins to the right of its expand button, which sits in the indentation
  // before it. Going back half an indentation hits the button: with an indentation of 20, that is
  // 10 pixels left of the row.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
  EXPECT_TRUE(caja->isExpanded());
  EXPECT_EQ(CComboTree::PictureOf(caja), kOpen);
  EXPECT_TRUE(from->IsDropDownOpen());
  EXPECT_EQ(from->GetText(), "");

  // The rectangle taken before the expansion still fits, because Caja is the first row and its
  // children appear below it.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_EQ(from->GetText(), "Caja");
  // The folder was expanded by the earlier click, so the picture that goes with the choice is the
  // open one, unlike when a collapsed Caja is chosen.
  EXPECT_EQ(from->ChosenPicture(), kOpen);

  // Collapsing gives the closed picture back.
  caja->setExpanded(false);
  EXPECT_EQ(CComboTree::PictureOf(caja), kClosed);
}

TEST_F(PickerTest, ThePointerPicksTheItemThatEnterChooses) {
  from->ToggleDropDown();
  CComboTree* tree = from->Tree();
  // No button is pressed: hovering alone makes Banco the current item. Key_Enter, the keypad key,
  // then chooses it just as Key_Return does.
  QTest::mouseMove(tree->viewport(), tree->visualItemRect(Find(tree, "Banco")).center());
  EXPECT_EQ(tree->currentItem(), Find(tree, "Banco"));
  QTest::keyClick(tree, Qt::Key_Enter);
  EXPECT_EQ(from->GetText(), "Banco");
}

TEST_F(PickerTest, MovingOrHidingTheDialogClosesTheOpenTree) {
  from->ToggleDropDown();
  dialog->move(dialog->pos() + QPoint(30, 10));
  // The move may reach the widgets as a queued event, so the events are processed before the
  // check. For hiding there is no such step: the tree has to be closed by the time hide() returns.
  QApplication::processEvents();
  EXPECT_FALSE(from->IsDropDownOpen());
  from->ToggleDropDown();
  dialog->hide();
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_FALSE(from->Tree()->isVisible());
}

TEST_F(PickerTest, BackspaceClearsTheChoiceAndTypingChangesNothing) {
  from->SetText("Banco");
  from->Edit()->setFocus();
  // Letters, a digit, a space and Delete all leave the name alone, because the edit shows a choice
  // and does not take free text.
  QTest::keyClicks(from->Edit(), "xyz 1");
  QTest::keyClick(from->Edit(), Qt::Key_Delete);
  EXPECT_EQ(from->GetText(), "Banco");
  EXPECT_EQ(from->ChosenPicture(), kLeaf);
  // A single Backspace removes the whole name, picture and tooltip, not just the last letter;
  // "Banc" would be the name of no account.
  QTest::keyClick(from->Edit(), Qt::Key_Backspace);
  EXPECT_EQ(from->GetText(), "");
  EXPECT_EQ(from->ChosenPicture(), -1);
  EXPECT_EQ(from->toolTip(), "");
}

TEST_F(PickerTest, ArrowKeysInTheEditToggleTheTreeWithOrWithoutAlt) {
  // Four combinations are tried: Down and Up, each with Alt and without. Closing the tree after
  // each one matters, since the same key would otherwise close it instead of opening it.
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
      QTest::keyClick(from->Edit(), key, modifiers);
      EXPECT_TRUE(from->IsDropDownOpen());
      CTreeComboBox::CloseOpenPicker();
    }
  }
  // A click on the control's surface (the arrow) opens it too.
  QTest::mousePress(from, Qt::LeftButton, {}, QPoint(from->width() - 8, from->height() / 2));
  // The press lands 8 pixels from the right edge, inside the 16-pixel arrow button. No release is
  // sent, so the tree must open on the press itself.
  EXPECT_TRUE(from->IsDropDownOpen());
}

TEST_F(PickerTest, ASecondPickersToggleClosesTheFirstTreeWithoutOpeningItsOwn) {
  from->ToggleDropDown();
  ASSERT_TRUE(from->IsDropDownOpen());
  // While another picker's tree is open, a toggle is spent on closing that tree and moving the
  // focus here. It therefore takes two toggles to get this picker's own tree open.
  to->ToggleDropDown();
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_FALSE(from->Tree()->isVisible());
  EXPECT_FALSE(to->IsDropDownOpen());
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), to->Edit());
  // The next toggle opens it.
  to->ToggleDropDown();
  EXPECT_TRUE(to->IsDropDownOpen());
}

TEST_F(PickerTest, AKeyInAnyEditPartClosesTheOpenTree) {
  from->ToggleDropDown();
  // The key goes to the other picker's edit, so closing must reach the open tree through the
  // shared state. The letter itself is dropped, as typing is elsewhere.
  QTest::keyClick(to->Edit(), Qt::Key_A);
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_EQ(to->GetText(), "");
}

TEST_F(PickerTest, ReloadingKeepsTheShownNameEvenWhenTheAccountIsGone) {
  from->SetText("Bolsillo");
  // The new text has a bare declaration and a stray folder end tag, and it lacks Bolsillo. The
  // shown name must not depend on an item of the old tree, which the load removes.
  from->LoadFromXml("<?xml?><root><item name=\"Banco\"></item></folder></root>");
  EXPECT_EQ(from->GetText(), "Bolsillo");
  EXPECT_EQ(from->Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Find(from->Tree(), "Bolsillo"), nullptr);
}

TEST_F(PickerTest, DestroyingTheOpenPickerLeavesNoOpenPicker) {
  from->ToggleDropDown();
  // Deleting a child widget also takes it out of its parent, so the dialog does not delete it a
  // second time. The destructor has to clear the shared open picker, or OpenPicker would return a
  // dangling pointer.
  delete from;
  from = nullptr;
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
  // One toggle is enough here because nothing is open any more; had the deleted picker still
  // counted as open, this call would have gone into closing it.
  to->ToggleDropDown();
  EXPECT_TRUE(to->IsDropDownOpen());
}

TEST(PickerDrawingTest, ArrowRowsSunkenEdgeAndChosenPicture) {
  CTreeComboBox picker;
  picker.resize(120, 21);
  picker.LoadFromXml(kAccounts);
  // The picture taken without a choice is the baseline for the comparison at the end. grab()
  // paints a widget that was never shown, so no dialog is needed.
  const QImage before = picker.grab().toImage();
  picker.SetText("Banco");
  const QImage image = picker.grab().toImage();
  // Image sizes are in device pixels, so on a screen scaled by 2 this would be 240 by 42 and none
  // of the coordinates below would fit. The test stops here in that case.
  ASSERT_EQ(image.size(), QSize(120, 21));

  // Inside is (2,2)-(117,18); the button its rightmost 16 pixels from x = 102;
  // the middle row is 2 + 17 / 2 = 10.
  const int x = 102;
  const int m = 10;
  struct Row {
    int y, from, to;
  };
  // Offsets are counted from the button's left edge at 102. The top row, y = 8, is black from x =
  // 106 to 112, seven pixels; each row below loses one at both ends, until y = 11 has just x =
  // 109.
  for (const Row& row : {Row{m - 2, 4, 10}, Row{m - 1, 5, 9}, Row{m, 6, 8}, Row{m + 1, 7, 7}}) {
    SCOPED_TRACE(row.y);
    // The neighbours on both sides must not be black, which pins the exact width of the row and
    // not merely its minimum.
    EXPECT_NE(image.pixelColor(x + row.from - 1, row.y), QColor(Qt::black));
    for (int i = row.from; i <= row.to; ++i) EXPECT_EQ(image.pixelColor(x + i, row.y), QColor(Qt::black)) << i;
    EXPECT_NE(image.pixelColor(x + row.to + 1, row.y), QColor(Qt::black));
  }
  // Column 109 runs through the arrow's tip. One row below the tip and one above the top row must
  // be free, so the arrow is exactly four rows high.
  EXPECT_NE(image.pixelColor(x + 7, m + 2), QColor(Qt::black));
  EXPECT_NE(image.pixelColor(x + 7, m - 3), QColor(Qt::black));

  const QPalette& pal = picker.palette();
  // The sunken edge is two lines at the top, dark outside and shadow inside, and a light line at
  // the bottom, where y = 20 is the last of 21 rows. Column 5 is clear of the corners.
  EXPECT_EQ(image.pixel(5, 0), pal.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(5, 1), pal.color(QPalette::Shadow).rgb());
  EXPECT_EQ(image.pixel(5, 20), pal.color(QPalette::Light).rgb());

  // The chosen picture occupies (3,2)-(18,17); without one that area is plain.
  bool changed = false;
  for (int px = 3; px < 19; ++px)
    for (int py = 2; py < 18; ++py) changed |= image.pixel(px, py) != before.pixel(px, py);
  EXPECT_TRUE(changed);
  for (int py = 2; py < 18; ++py) EXPECT_EQ(before.pixel(4, py), pal.color(QPalette::Base).rgb());
}

// Nine levels of accounts below one another, the deepest with a long name.
TEST_F(PickerTest, ADeepBranchScrollsSidewaysAndALongNameShowsItsStart) {
  const QString deepest = QStringLiteral("Nivel nueve: facturas bimestrales del contrato principal");
  std::string xml = "<root>";
  // Eight nested folders and the item inside them make nine levels, which is the factor 9 in the
  // width computed below.
  for (int level = 1; level < 9; ++level) xml += "<folder name=\"Nivel " + std::to_string(level) + "\">";
  xml += "<item name=\"" + deepest.toStdString() + "\"></item>";
  for (int level = 1; level < 9; ++level) xml += "</folder>";
  xml += "</root>";
  from->LoadFromXml(xml);
  from->ToggleDropDown();
  // SelectByName just moves the tree's current item; CommitSelection turns that into the picker's
  // choice, as Enter would.
  ASSERT_TRUE(from->SelectByName(deepest));
  from->CommitSelection();

  from->ToggleDropDown();
  CComboTree* tree = from->Tree();
  QTreeWidgetItem* item = Find(tree, deepest);
  // An item on level nine starts after nine steps of indentation, then come its picture and its
  // text. Margins are left out, so this is a lower bound for the column's width.
  const int textRight = tree->indentation() * 9 + tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(deepest);
  EXPECT_GE(tree->columnWidth(0), textRight);
  // A range above zero means the column is wider than the visible part of the tree, so the end of
  // the name can be reached by scrolling.
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(item->text(0), deepest);

  // The picker shows the name's start, cut with "…", and has it whole in its tooltip.
  CTreeComboBox::CloseOpenPicker();
  // ShownText is the shortened text on display. The stored name stays whole, which the tooltips
  // confirm.
  const QString shown = from->Edit()->ShownText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Nivel nueve"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_EQ(from->Edit()->cursorPosition(), 0);
  EXPECT_EQ(from->toolTip(), deepest);
  EXPECT_EQ(from->Edit()->toolTip(), deepest);
}

TEST(PickerDeepTextTest, AVeryDeepTextLoadsWithoutExhaustingTheStack) {
  std::string xml = "<root>";
  // The tags are not closed, so each element becomes the child of the one before it. A loader that
  // calls itself once per level would need 100000 stack frames.
  for (int i = 0; i < 100000; ++i) xml += "<a name=\"n\">";
  CTreeComboBox picker;
  picker.LoadFromXml(xml);
  EXPECT_EQ(picker.Tree()->topLevelItemCount(), 1);
  // The second load has to dispose of the deep tree first, so removal is tested as well as
  // building.
  picker.LoadFromXml("<root><item name=\"x\"/></root>");
  EXPECT_EQ(picker.Tree()->topLevelItemCount(), 1);
}

}  // namespace

namespace {

// The pickers one below the other in a dialog with a default "Aceptar" and a
// "Cancelar" beside them, as in the transaction editor.
class PickerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = std::make_unique<QDialog>();
    auto* layout = new QGridLayout(dialog.get());
    from = new CTreeComboBox(dialog.get());
    to = new CTreeComboBox(dialog.get());
    ok = new QPushButton(QStringLiteral("Aceptar"), dialog.get());
    cancel = new QPushButton(QStringLiteral("Cancelar"), dialog.get());
    ok->setDefault(true);
    layout->addWidget(from, 0, 0);
    layout->addWidget(to, 1, 0);
    layout->addWidget(ok, 0, 1);
    layout->addWidget(cancel, 1, 1);
    // The empty third row takes up the spare height, which keeps the pickers together at the top.
    // The lower one's tree then opens below both and does not cover the upper one.
    layout->setRowStretch(2, 1);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
    dialog->resize(320, 160);
    from->LoadFromXml(kAccounts);
    to->LoadFromXml(kAccounts);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  void TearDown() override { CTreeComboBox::CloseOpenPicker(); }

  // A click as the window system delivers it: to the dialog's window, which
  // hands it to an open pop-up first.
  void ClickInWindow(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    // The default point (-1, -1) lies outside any widget and stands for its centre.
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    // The event goes to the dialog's window and not to the widget, so the point is converted to
    // the dialog's coordinates.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, widget->mapTo(dialog.get(), at));
  }

  std::unique_ptr<QDialog> dialog;
  CTreeComboBox* from = nullptr;
  CTreeComboBox* to = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

TEST_F(PickerDialogTest, EnterAndEscapeReachTheDialogWhileTheTreeIsClosed) {
  struct Case {
    Qt::Key key;
    QDialog::DialogCode result;
  };
  for (const Case& c : {Case{Qt::Key_Return, QDialog::Accepted}, Case{Qt::Key_Enter, QDialog::Accepted},
                        Case{Qt::Key_Escape, QDialog::Rejected}}) {
    SCOPED_TRACE(c.key);
    // The previous round ended with the dialog hidden, so it is shown again before each key.
    dialog->show();
    // -1 is neither Rejected, which is 0, nor Accepted, which is 1. A result left from an earlier
    // round can therefore not pass for the one this key should give.
    dialog->setResult(-1);
    from->SetText(QStringLiteral("Banco"));  // as after a shortcut key or a choice
    from->Edit()->setFocus();
    QTest::keyClick(from->Edit(), c.key);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), c.result);
    EXPECT_EQ(from->GetText(), QStringLiteral("Banco"));
  }
}

TEST_F(PickerDialogTest, WithTheTreeOpenEscapeOnlyClosesIt) {
  from->ToggleDropDown();
  // The tree uses up this Escape. If the key also reached the dialog, it would reject and hide it,
  // as it does while the tree is closed.
  QTest::keyClick(from->Tree(), Qt::Key_Escape);
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PickerDialogTest, AClickOutsideTheOpenTreeClosesItAndPressesTheButton) {
  QSignalSpy clicked(ok, &QPushButton::clicked);
  from->ToggleDropDown();
  ASSERT_TRUE(from->Tree()->isVisible());
  ClickInWindow(ok);
  EXPECT_FALSE(from->IsDropDownOpen());
  // A single click has to do both jobs: close the tree and press the button, exactly once.
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The lower picker's tree leaves the upper picker in sight.
TEST_F(PickerDialogTest, AClickOnTheOtherPickerClosesTheTreeAndOpensItsOwn) {
  to->ToggleDropDown();
  // The click is on the edit part, which opens the tree just as the arrow does. Unlike a second
  // picker's ToggleDropDown, one real click both closes the other tree and opens this one.
  ClickInWindow(from->Edit());
  EXPECT_FALSE(to->Tree()->isVisible());
  EXPECT_TRUE(from->IsDropDownOpen());
  // A click on its own control closes the tree and does not open it again.
  ClickInWindow(from, QPoint(from->width() - 8, from->height() / 2));
  EXPECT_FALSE(from->IsDropDownOpen());
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
}

}  // namespace
