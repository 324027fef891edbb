#include "app/ui/dunro_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/ui/dlg_main.h"
#include "app/ui/fake_pages.h"
#include "data/number_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"

namespace {

// Closes the main window as soon as its modal run has started.
void CloseMainWindowSoon(bool* wasShown) {
  QTimer::singleShot(0, [wasShown] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<CDlgMain*>(widget)) {
        *wasShown = dialog->isVisible();
        dialog->close();
      }
    }
  });
}

class DunroAppTest : public ::testing::Test {
 protected:
  void TearDown() override { SetCurrentSeparators(m_separators); }

  // Runs the program on `arguments` with fake pages and no tray.
  int Run(std::vector<std::string> arguments, FakePages* pages) {
    CDunroApp app(std::move(arguments), [pages, this](CDunroApp& self) {
      m_dbOpenForPages = self.m_db.isOpen();
      return std::make_unique<Forwarding>(*pages);
    });
    app.SetTrayAvailable(false);
    return app.Run();
  }

  // Hands the calls on to pages the test keeps.
  struct Forwarding : CMainPages {
    explicit Forwarding(CMainPages& to) : target(to) {}
    QWidget* CreatePage(int index, QWidget* parent) override { return target.CreatePage(index, parent); }
    void RefreshOnLeave(int index) override { target.RefreshOnLeave(index); }
    CMainPages& target;
  };

  TempDir m_dir;
  RecordingPrompt m_prompt;
  bool m_dbOpenForPages = false;

 private:
  NumberSeparators m_separators = CurrentSeparators();
};

TEST_F(DunroAppTest, RunsTheMainWindowOnAFreshDatabaseAndEndsWhenItCloses) {
  const std::string path = m_dir.file("Dunro.db");
  FakePages pages;
  bool shown = false;
  CloseMainWindowSoon(&shown);
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(m_dbOpenForPages);
  EXPECT_EQ(pages.created, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(m_prompt.told.isEmpty());
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(DunroAppTest, UnusableStartsExitNonZeroAndSayWhy) {
  const std::string notADatabase = m_dir.file("Dunro.db");
  std::ofstream(notADatabase) << "plain text, long enough to fill an SQLite header and more";
  FakePages failingPage;
  failingPage.failCreateAt = 2;

  const struct {
    const char* name;
    std::vector<std::string> arguments;
    FakePages* pages;
    const char* messagePart;
  } cases[] = {
      {"not a database", {"/opt/dunro/dunro", "--db", notADatabase}, nullptr, "Dunro.db"},
      {"--db without file", {"/opt/dunro/dunro", "--db"}, nullptr, "--db"},
      {"page cannot load", {"/opt/dunro/dunro", "--db", m_dir.file("other.db")}, &failingPage, "no such table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_prompt.told.clear();
    FakePages unused;
    EXPECT_EQ(Run(c.arguments, c.pages != nullptr ? c.pages : &unused), 1);
    ASSERT_EQ(m_prompt.told.size(), 1);
    EXPECT_TRUE(m_prompt.told[0].contains(c.messagePart)) << m_prompt.told[0].toStdString();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<CDlgMain*>(w) != nullptr; }));
  }
  EXPECT_TRUE(failingPage.created.size() == 3);
}

}  // namespace
