// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/ui/dlg_main.h"
#include "app/ui/fake_pages.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/change_hub.h"
#include "data/file_change.h"
#include "data/schema.h"
#include "data/number_separators.h"
#include "planning/calendar_day.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_template.h"
#include "support/temp_dir.h"
#include "support/unwritable.h"
#include "support/ui/recording_prompt.h"

namespace {

// Closes the main window as soon as its modal run has started.
void CloseMainWindowSoon(bool* wasShown) {
  // Posted before the dialog exists, so it is looked up among the top-level widgets when the loop
  // first runs. `wasShown` is written only then and must stay alive until Run returns; it keeps
  // its old value if no main window is found.
  QTimer::singleShot(0, [wasShown] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<CDlgMain*>(widget)) {
        *wasShown = dialog->isVisible();
        dialog->close();
      }
    }
  });
}

// Closes the main window once `until` holds, or after five seconds.
void CloseMainWindowWhen(std::function<bool()> until) {
  // The lambda outlives this function, so the timer and its counter live on the heap and are
  // released on the tick that closes the window. The limit comes from 500 failed checks at 10 ms
  // each, and it keeps a condition that never holds from hanging the test.
  auto* timer = new QTimer;
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, until] {
    if (!until() && ++*waited < 500) return;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CDlgMain*>(widget)) dialog->close();
    timer->deleteLater();
    delete waited;
  });
  timer->start(10);
}

// A data file with one row in each table.
void MakeDataFile(const std::string& path) {
  CppSQLite3DB db;
  OpenDatabase(db, path);
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0)");
  db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-01', 1, 1, 12.5, '')");
}

class DunroAppTest : public ::testing::Test {
 protected:
  // The separators are shared by the whole process, so the values found before the test are put
  // back for the tests that follow.
  void TearDown() override { SetCurrentSeparators(m_separators); }

  // Runs the program on `arguments` with fake pages and no tray (or one).
  int Run(std::vector<std::string> arguments, FakePages* pages, bool tray = false) {
    CDunroApp app(std::move(arguments), [pages, this](CDunroApp& self) {
      // Noted at the moment the pages are asked for, which shows whether the database was opened
      // before them.
      m_dbOpenForPages = self.m_db.isOpen();
      // The program takes ownership of what the factory returns, so it gets a thin wrapper and the
      // test can still read its own pages after the run.
      return std::make_unique<Forwarding>(*pages);
    });
    app.SetTrayAvailable(tray);
    // Every run of a test gets the same folder, its own temporary one, so nested runs share it
    // while other tests use another.
    app.SetMeetingFolder(m_dir.path());
    return app.Run();
  }
  // Counts visible windows only: one that is hidden in the tray is left out, which lets a test
  // tell a hidden start from a restored one.
  static std::vector<CDlgMain*> MainWindows() {
    std::vector<CDlgMain*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CDlgMain*>(widget); dialog && dialog->isVisible()) windows.push_back(dialog);
    return windows;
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
  // Read while the fixture is constructed, before a test body can start the program.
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
    // For the starts that should end before any page is needed.
    FakePages unused;
    // No timer is posted to close a window: these starts have to return without entering the event
    // loop.
    EXPECT_EQ(Run(c.arguments, c.pages != nullptr ? c.pages : &unused), 1);
    ASSERT_EQ(m_prompt.told.size(), 1);
    EXPECT_TRUE(m_prompt.told[0].contains(c.messagePart)) << m_prompt.told[0].toStdString();
    // A start that fails halfway must not leave a main window behind, not even a hidden one.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<CDlgMain*>(w) != nullptr; }));
  }
  // A page index is recorded before the failure is thrown, so failing at 2 leaves 0, 1 and 2 in
  // the list, and page 3 was never asked for.
  EXPECT_TRUE(failingPage.created.size() == 3);
}

TEST_F(DunroAppTest, StartCopiesTheFileBesideItWhileTheWindowRuns) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  const auto copies = [this] {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_dir.file("copias"), error), end; !error && it != end;
         it.increment(error))
      names.push_back(it->path().filename().string());
    return names;
  };
  FakePages pages;
  CloseMainWindowWhen([&] { return !copies().empty(); });
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), 0);

  ASSERT_EQ(copies().size(), 1u);
  EXPECT_TRUE(copies()[0].starts_with("Dunro.db-")) << copies()[0];
  EXPECT_TRUE(m_prompt.told.isEmpty());
}

// Notes what `look` says at the first paint of the main window.
class AtFirstPaint : public QObject {
 public:
  explicit AtFirstPaint(std::function<bool()> look) : m_look(std::move(look)) { qApp->installEventFilter(this); }
  ~AtFirstPaint() override { qApp->removeEventFilter(this); }
  std::optional<bool> seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen && event->type() == QEvent::Paint && qobject_cast<CDlgMain*>(watched) != nullptr) seen = m_look();
    return false;
  }

 private:
  std::function<bool()> m_look;
};

// Copying the whole file beside the first paint made it slower the longer the
// journal: the copy begins once the window is painted, and is still made.
TEST_F(DunroAppTest, TheCopyBeginsOnceTheWindowIsPainted) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  const auto copied = [this] {
    std::error_code error;
    return std::filesystem::exists(m_dir.file("copias"), error) && !std::filesystem::is_empty(m_dir.file("copias"), error);
  };
  const AtFirstPaint atPaint(copied);
  FakePages pages;
  CloseMainWindowWhen(copied);
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), 0);
  EXPECT_EQ(atPaint.seen, std::optional<bool>(false));
  EXPECT_TRUE(copied());
  EXPECT_TRUE(m_prompt.told.isEmpty());
}

// A transaction due to be registered without asking waits for the first
// paint too; its write begins the copy and waits for it, so the copy holds the
// file as it was before the run changed it, and the registration is not lost.
TEST_F(DunroAppTest, WhatIsDueIsRegisteredOnceTheWindowIsPaintedAfterItsCopy) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    ScheduledTemplate gym;
    gym.from = 2;
    gym.to = 1;
    gym.amount = 30;
    gym.obs = "Gimnasio";
    gym.next = CalendarDay::Today().PlusDays(-1);
    gym.automatic = true;
    StoreScheduled(db, gym);
  }
  const auto transactions = [](const std::string& file) {
    CppSQLite3DB db;
    db.openReadOnly(file);
    return db.execScalar("SELECT COUNT(*) FROM DUNRO");
  };
  const auto copy = [this]() -> std::string {
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_dir.file("copias"), error), end; !error && it != end;
         it.increment(error))
      return it->path().string();
    return {};
  };
  const AtFirstPaint atPaint([&] { return transactions(path) == 1 && copy().empty(); });
  FakePages pages;
  CloseMainWindowWhen([&] { return transactions(path) == 2; });
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), 0);
  EXPECT_EQ(atPaint.seen, std::optional<bool>(true));
  EXPECT_EQ(transactions(path), 2);
  ASSERT_FALSE(copy().empty());
  EXPECT_EQ(transactions(copy()), 1);
  EXPECT_EQ(m_prompt.told, QStringList{QStringLiteral("Se registró 1 transacción programada.")});
}

// A file whose remarks must say its encoding shows its first rows before they
// are all read, its well-formed texts read as UTF-8 meanwhile. Once painted,
// the verdict comes; in the rare file where it is Windows-1252 every page
// hears, as from another program's change, and reads its texts again.
TEST_F(DunroAppTest, TextsReadBeforeTheEncodingIsJudgedAreReadAgainWhenItDisagrees) {
  struct Case {
    const char* label;
    const char* remarkBytes;  // hex; the currency's name is UTF-8 "Dólar"
    const char* nameShown;
    int toldAgain;
    const char* nameAfter;
  };
  const Case cases[] = {
      {"a remark of the Windows program", "44F36C6172", "Dólar", 1, "DÃ³lar"},
      {"UTF-8 remarks", "436166C3A9", "Dólar", 0, "Dólar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    {
      CppSQLite3DB maker;
      maker.open(path);
      for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies})
        maker.execDML(CreateStatement(table));
      maker.execDML("INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 1, 1.0)");
      maker.execDML(std::string("INSERT INTO DUNRO VALUES (1, '2024-01-01', 1, 1, 1.0, CAST(X'") + c.remarkBytes +
                    "' AS TEXT))");
    }
    struct Told : ChangeListener {
      void FileChanged(const FileChange& change) override { outside += change.FromOutside() ? 1 : 0; }
      int outside = 0;
    } told;
    std::optional<ChangeSubscription> listening;
    std::string shown;
    CppSQLite3DB* db = nullptr;
    FakePages pages;
    CDunroApp app({"/opt/dunro/dunro", "--db", path}, [&](CDunroApp& self) -> std::unique_ptr<CMainPages> {
      db = &self.m_db;
      shown = db->execQuery("SELECT NAME FROM CURRENCIES").getStringField(0);
      listening.emplace(db->hub(), told);
      return std::make_unique<Forwarding>(pages);
    });
    app.SetTrayAvailable(false);
    app.SetMeetingFolder(dir.path());
    // The copy begins right after the verdict.
    CloseMainWindowWhen([&] {
      std::error_code error;
      return std::filesystem::exists(dir.file("copias"), error) && !std::filesystem::is_empty(dir.file("copias"), error);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(shown, c.nameShown);
    EXPECT_EQ(told.outside, c.toldAgain);
    listening.reset();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->execQuery("SELECT NAME FROM CURRENCIES").getStringField(0), c.nameAfter);
  }
}

TEST_F(DunroAppTest, ACopyThatCannotBeMadeIsToldOnceAndTheProgramGoesOn) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  // Plain files stand where both folders would go, the one beside the data file and the one under
  // XDG_DATA_HOME, so neither can be created.
  std::ofstream(m_dir.file("copias")) << "a file where the folder would go";
  std::ofstream(m_dir.file("xdg")) << "and another";
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> savedXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
  setenv("XDG_DATA_HOME", m_dir.file("xdg").c_str(), 1);

  FakePages pages;
  CloseMainWindowWhen([this] { return !m_prompt.told.isEmpty(); });
  const int status = Run({"/opt/dunro/dunro", "--db", path}, &pages);
  // Restored before the first check, since a failed ASSERT returns at once and would leave the
  // variable changed for later tests.
  savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(status, 0);
  ASSERT_EQ(m_prompt.told.size(), 1);
  EXPECT_TRUE(m_prompt.told[0].startsWith(QStringLiteral("No se ha podido hacer la copia automática"))) << m_prompt.told[0].toStdString();
  EXPECT_EQ(pages.created.size(), 4u);
}

// A file that cannot be written is said before the window opens; the program
// still runs on it.
TEST_F(DunroAppTest, AReadOnlyFileIsSaidAtStartAndTheWindowStillRuns) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  const ScopedUnwritable unwritable(path);
  // The outcome depends on the rights of the process, so where the file stays writable there is
  // nothing to test.
  if (!unwritable.Made()) GTEST_SKIP() << "nothing here can stop this process writing";
  FakePages pages;
  bool shown = false;
  CloseMainWindowSoon(&shown);
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), 0);
  EXPECT_TRUE(shown);
  ASSERT_EQ(m_prompt.told.size(), 1);
  EXPECT_TRUE(m_prompt.told[0].startsWith(QString::fromStdString("El archivo de datos «" + path +
                                                                  "» es de solo lectura: puede ver sus datos")))
      << m_prompt.told[0].toStdString();
  EXPECT_EQ(pages.created.size(), 4u);
}

// A second start on a file that is open (by another path to it, too) opens no
// second window: the first comes forward, out of the tray, and the second ends
// with 0. Another file opens a window of its own.
// Another program holds the file locked when Dunro starts: the wait shows (there
// is no window yet to show anything else) and can be stopped, which ends the
// start with the reason; a lock let go lets the start go on.
TEST_F(DunroAppTest, AFileLockedAtStartShowsTheWaitWhichCanBeStopped) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  CppSQLite3DB other;
  other.open(path);
  // The second pass reuses the connection, so each pass must end with the lock released.
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "let go" : "stopped");
    m_prompt.told.clear();
    m_prompt.waits.clear();
    // An exclusive transaction locks the file even though nothing is written in it.
    other.execDML("BEGIN EXCLUSIVE");
    // Either the wait is stopped after its third check, or it is never stopped and the callback
    // lets the lock go on that same check.
    m_prompt.stopWaitsAfterChecks = released ? -1 : 3;
    m_prompt.onWaitCheck = [&](WaitRecord& wait) {
      if (released && wait.checks == 3) other.execDML("ROLLBACK");
    };
    bool shown = false;
    // Posted only when a window will open. Otherwise the timer would stay pending and fire in the
    // next pass, writing to a `shown` that no longer exists.
    if (released) CloseMainWindowSoon(&shown);
    FakePages pages;
    EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path}, &pages), released ? 0 : 1);
    // The stopped pass still holds the lock here. In the other the callback has ended the
    // transaction, and a second ROLLBACK would be an error.
    if (other.inTransaction()) other.execDML("ROLLBACK");

    ASSERT_EQ(m_prompt.waits.size(), 1u);
    EXPECT_TRUE(m_prompt.waits.front()->ended);
    EXPECT_EQ(shown, released);
    if (released) {
      EXPECT_TRUE(m_prompt.told.isEmpty()) << m_prompt.told.join("|").toStdString();
    } else {
      ASSERT_EQ(m_prompt.told.size(), 1);
      EXPECT_TRUE(m_prompt.told[0].contains("Otro programa")) << m_prompt.told[0].toStdString();
    }
  }
  // The callback refers to locals of this test, so it is dropped before they go.
  m_prompt.onWaitCheck = nullptr;
}

TEST_F(DunroAppTest, ASecondStartOnTheSameFileBringsTheFirstForwardAndEnds) {
  const std::string path = m_dir.file("Dunro.db");
  MakeDataFile(path);
  // The second start names the file through a link, so comparing the paths as text would not find
  // the match.
  std::filesystem::create_symlink(path, m_dir.file("enlace.db"));
  FakePages first;
  FakePages second;
  FakePages otherFile;
  int secondStatus = -1;
  int otherStatus = -1;
  bool hiddenBefore = false;
  bool shownAfter = false;
  int windowsWithOtherFile = 0;
  // Runs inside the first start's event loop. The second start returns at once and has brought the
  // first window out. The third blocks in a loop of its own, so the timer that counts two windows
  // and closes them must be posted before it. Closing both ends the third run and then the first.
  QTimer::singleShot(0, [&] {
    hiddenBefore = MainWindows().empty();
    secondStatus = Run({"/opt/dunro/dunro", "--db", m_dir.file("enlace.db")}, &second, true);
    shownAfter = MainWindows().size() == 1;
    QTimer::singleShot(0, [&] {
      windowsWithOtherFile = static_cast<int>(MainWindows().size());
      for (CDlgMain* window : MainWindows()) window->close();
    });
    otherStatus = Run({"/opt/dunro/dunro", "--db", m_dir.file("Otro.db")}, &otherFile, true);
    for (CDlgMain* window : MainWindows()) window->close();
  });
  // "MIN" together with a tray makes this first start hidden, so a visible window later can only
  // come from the second start.
  EXPECT_EQ(Run({"/opt/dunro/dunro", "--db", path, "MIN"}, &first, true), 0);

  EXPECT_TRUE(hiddenBefore);
  EXPECT_EQ(secondStatus, 0);
  EXPECT_TRUE(second.created.empty());
  EXPECT_TRUE(shownAfter);
  EXPECT_EQ(otherStatus, 0);
  EXPECT_EQ(otherFile.created.size(), 4u);
  EXPECT_EQ(windowsWithOtherFile, 2);
  EXPECT_TRUE(m_prompt.told.isEmpty()) << m_prompt.told.join("|").toStdString();
}

}  // namespace
