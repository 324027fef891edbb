// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for when starting the program on a long-used book: from
// the process started to the first rows of Transacciones painted, over 10,000
// and over 1,000,000 transactions in the same run, and how much longer the big
// book takes ("ratio_to_10k", of the medians). Each start is a process of its
// own, started from this program with --start-child and running the program's
// own start-up, so that what a first window costs (fonts, styles, pictures) is
// counted as the user meets it. Counters: where the time goes, in
// milliseconds (exec: libraries loaded and main() entered; qt: the
// application and its font; open: the file opened and checked, its copy
// prepared; journal_page: the account cache and the first screenful read;
// other_pages: Cuentas, Monedas and Estadísticas made; window: the main window
// made; paint: until the first rows are painted), then, apart, what the
// account cache and the first screenful's query take on the opened file
// ("cache_ms", "first_query_ms"). What follows the first paint (the copy, the
// rest of the list) is left out: the child ends there.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/account_cache.h"
#include "app/heap_setup.h"
#include "app/ui/dunro_app.h"
#include "app/ui/dunro_application.h"
#include "app/ui/dunro_pages.h"
#include "app/ui/qt_translations.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/sqlite_setup.h"
#include "res/ui/fonts.h"
#include "support/big_journal.h"
#include "transactions/journal_load.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--start-child";
// The stages in the order a start passes them.
const std::vector<std::string> kStages = {"exec", "qt", "open", "journal_page", "other_pages", "window", "paint"};

double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// ---- The child: one start of the program, as main() does it. ----

// The pages as the program makes them, with the time each stage ends noted.
class NotedPages : public CMainPages {
 public:
  NotedPages(std::unique_ptr<CDunroPages> pages, std::function<void(const char*)> note)
      : m_pages(std::move(pages)), m_note(std::move(note)) {}
  QWidget* CreatePage(int index, QWidget* parent) override {
    QWidget* page = m_pages->CreatePage(index, parent);
    if (index == 0) m_note("journal_page");
    if (index == kPageCount - 1) m_note("other_pages");
    return page;
  }
  void RefreshOnLeave(int pageIndex) override { m_pages->RefreshOnLeave(pageIndex); }
  void Attach(CMainSurface& surface) override {
    m_note("window");
    m_pages->Attach(surface);
  }
  CDunroPages& Pages() { return *m_pages; }

 private:
  std::unique_ptr<CDunroPages> m_pages;
  std::function<void(const char*)> m_note;
};

// Calls `painted` once the first paint of the journal's grid with rows to show
// is over: at the first event of another kind after it, as the window's paint
// pass paints every widget before any other event is handled. What the
// program does after its first paint comes after that event, so it is not
// counted; the user already sees the rows then.
class FirstRowsWatch : public QObject {
 public:
  explicit FirstRowsWatch(std::function<CGrid*()> grid, std::function<void()> painted)
      : m_grid(std::move(grid)), m_painted(std::move(painted)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) {
      if (m_gridPainted) {
        qApp->removeEventFilter(this);
        m_painted();
      }
      return false;
    }
    CGrid* grid = m_grid();
    if (grid != nullptr && watched == grid->viewport() && grid->model()->rowCount() > 0) m_gridPainted = true;
    return false;
  }

 private:
  std::function<CGrid*()> m_grid;
  std::function<void()> m_painted;
  bool m_gridPainted = false;
};

int RunChild(char** argv) {
  KeepLargeBlocksOutOfTheHeap();
  StopSqliteMemoryCounts();
  const double startedAt = std::atof(argv[2]);
  const std::string path = argv[3];
  const std::string folder = argv[4];
  std::map<std::string, double> at;
  const auto note = [&](const char* stage) { at[stage] = MonotonicMs() - startedAt; };
  note("exec");

  int qtArgc = 1;
  CDunroApplication application(qtArgc, argv);
  InstallQtTranslations(application, QLocale::system());
  QApplication::setFont(DialogFont());
  std::setlocale(LC_ALL, "");
  note("qt");

  NotedPages* pages = nullptr;
  CppSQLite3DB* db = nullptr;
  CDunroApp dunro({argv[0], "--db", path}, [&](CDunroApp& app) -> std::unique_ptr<CMainPages> {
    note("open");
    db = &app.m_db;
    auto made = std::make_unique<NotedPages>(std::make_unique<CDunroPages>(app.m_db, JournalStart::Progressive),
                                             [&](const char* stage) { note(stage); });
    pages = made.get();
    return made;
  });
  dunro.SetTrayAvailable(false);
  dunro.SetMeetingFolder(folder);
  const FirstRowsWatch watch([&]() -> CGrid* { return pages ? pages->Pages().Transactions()->Grid() : nullptr; },
                             [&] {
                               note("paint");
                               // Apart, on the opened file: the account cache and the first screenful's query.
                               QElapsedTimer clock;
                               clock.start();
                               CAccountCache cache;
                               cache.Reload(*db);
                               const double cacheMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                               clock.restart();
                               LoadJournalTail(*db, cache, CurrentSeparators(), 200);
                               const double queryMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                               for (const auto& [stage, ms] : at) std::printf("%s %.3f\n", stage.c_str(), ms);
                               std::printf("cache_ms %.3f\nfirst_query_ms %.3f\n", cacheMs, queryMs);
                               std::fflush(stdout);
                               // Tearing down a million rows is no part of a start; what
                               // follows the first paint (the copy, the rest of the list)
                               // is cut short, as the next start finds it.
                               std::_Exit(0);
                             });
  dunro.Run();
  return 3;
}

// ---- The parent: the benchmarks. ----

std::string& SelfPath() {
  static std::string path;
  return path;
}

// A book copied into a folder of its own, which is also the home of the
// started program: its copies and settings stay there.
struct BookFolder {
  explicit BookFolder(const std::string& book)
      : path(fs::temp_directory_path() / ("dunro-first-paint-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path / "home");
    fs::copy_file(book, File());
  }
  ~BookFolder() { fs::remove_all(path); }
  std::string File() const { return (path / "Dunro.db").string(); }
  fs::path path;
};

// Starts a child on `file` and returns what it reported; empty when it failed.
std::map<std::string, double> StartChild(const BookFolder& folder) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
  env.push_back("HOME=" + (folder.path / "home").string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char started[64];
  std::snprintf(started, sizeof started, "%.6f", MonotonicMs());
  std::string self = SelfPath();
  std::string flag = kChildFlag;
  std::string file = folder.File();
  std::string meeting = folder.path.string();
  char* args[] = {self.data(), flag.data(), started, file.data(), meeting.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::map<std::string, double> report;
  std::istringstream lines(text);
  std::string key;
  double value = 0;
  while (lines >> key >> value) report[key] = value;
  return report;
}

double& TenThousandMs() {
  static double ms = 0;
  return ms;
}

// The kinds of book the second argument names: the benchmark's own (all
// well-formed UTF-8 without the program's mark, so that only every remark can
// say its encoding), one made by this program (which says so in its header),
// the Windows program's (Windows-1252; "Dólar" among its names), and the
// Windows program's with names all plain ASCII.
enum Book { kUtf8Tools = 0, kMadeHere = 1, kWindows = 2, kWindowsPlainNames = 3 };

std::string BookPath(int transactions, int book) {
  switch (book) {
    case kMadeHere: return big_journal::MadeHerePath();
    case kWindows: return big_journal::WindowsProgramPath(false);
    case kWindowsPlainNames: return big_journal::WindowsProgramPath(true);
    default: return big_journal::PathOf(transactions);
  }
}

// The arguments: the number of transactions, the kind of book (Book); the
// 10,000-row one is of the benchmark's own kind.
void BM_FirstRowsPainted(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const int book = static_cast<int>(state.range(1));
  const BookFolder folder(BookPath(transactions, book));
  // Once untimed: the file in the system's cache, as on a computer where the
  // program ran before.
  if (StartChild(folder).empty()) {
    state.SkipWithError("the program did not start");
    return;
  }
  std::map<std::string, double> sums;
  std::vector<double> totals;
  for (auto _ : state) {
    const std::map<std::string, double> report = StartChild(folder);
    if (report.count("paint") == 0) {
      state.SkipWithError("no rows painted");
      return;
    }
    state.SetIterationTime(report.at("paint") / 1e3);
    totals.push_back(report.at("paint"));
    for (const auto& [key, value] : report) sums[key] += value;
  }
  const double n = static_cast<double>(state.iterations());
  // Each stage as the time it took, not the moment it ended.
  double previous = 0;
  for (const std::string& stage : kStages) {
    const double end = sums[stage] / n;
    state.counters[stage] = end - previous;
    previous = end;
  }
  for (const char* key : {"cache_ms", "first_query_ms"}) state.counters[key] = sums[key] / n;
  std::sort(totals.begin(), totals.end());
  const double median = totals[totals.size() / 2];
  state.counters["median_ms"] = median;
  if (transactions == 10000 && book == kUtf8Tools) TenThousandMs() = median;
  if (TenThousandMs() > 0) state.counters["ratio_to_10k"] = median / TenThousandMs();
}
// The small book first: the big one's ratio is to it.
BENCHMARK(BM_FirstRowsPainted)
    ->Args({10000, 0})
    ->Args({big_journal::kTransactions, 0})
    ->Args({big_journal::kTransactions, kMadeHere})
    ->Args({big_journal::kTransactions, kWindows})
    ->Args({big_journal::kTransactions, kWindowsPlainNames})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], kChildFlag) == 0) return RunChild(argv);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SelfPath() = fs::canonical("/proc/self/exe").string();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
