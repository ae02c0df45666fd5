// What the identifier-polled live page costs: the program's context as the program builds it (the
// session controller, the reader thread, the recording, the seven pages' timers) with the live
// page's view on the offscreen platform, against the virtual vehicle "polled" in real time.
// Connects, waits for the first values, then measures the CPU time of the whole process over a
// stretch of wall time (30 s unless given in seconds as the first argument). Then, for the same
// stretch, the same event loop with idle timers of the same periods, for comparison: on a busy or
// virtual machine the timers' wakeups alone cost a noticeable share.
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/app_context.h"
#include "base/clock.h"
#include "base/ui_port.h"
#include "ecu/polled_live_page.h"
#include "settings/settings_store_memory.h"
#include "sim/sim_module.h"
#include "ui/polled_live_page_view.h"
#include "ui/qt_scheduler.h"
#include "ui/theme.h"

namespace {

// No one is there to answer: every box is counted and closed.
class QuietUi : public UiPort {
 public:
  MsgAnswer MessageBox(const std::string& text, const std::string&, MsgButtons buttons,
                       MsgIcon) override {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    ++boxes;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  }
  bool OpenWithDesktop(const std::string&) override { return false; }
  int boxes = 0;
};

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::error_code ignored;
  std::string workDir = (std::filesystem::temp_directory_path() / "tesmar-bench-XXXXXX").string();
  if (mkdtemp(workDir.data()) == nullptr) {
    std::fprintf(stderr, "cannot create a work folder\n");
    return 1;
  }
  if (getenv("XDG_RUNTIME_DIR") == nullptr) {
    setenv("XDG_RUNTIME_DIR", workDir.c_str(), 1);  // mode 0700, as Qt wants it
  }

  int result = 0;
  {
    QApplication app(argc, argv);
    ApplyDarkTheme(app);

    SimOptions options;
    options.scenario = "polled";
    std::string error;
    std::unique_ptr<SimModule> sim = MakeSimModule(options, nullptr, error);
    if (!sim) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::filesystem::remove_all(workDir, ignored);
      return 1;
    }
    SteadyClock clock;
    QtScheduler scheduler;
    QuietUi ui;
    SettingsStoreMemory store;
    AppContext ctx(AppEnvironment{clock, scheduler, ui, *sim, store, workDir, workDir});
    SessionState& session = ctx.session;
    MainWindowState& window = ctx.window;
    SessionController& controller = ctx.controller;
    PolledLivePage& page = *ctx.PolledLive();
    PolledLivePageView view(page);

    ctx.StartWithoutMainWindow(LanguageId::English);
    long rowsDrawn = 0;
    long pageTicks = 0;
    double pageCpu = 0;  // in the page's tick and the view's refresh (painting comes later)
    // The live page's own timer, restarted to time its tick and the view's refresh.
    ctx.scheduler.StartTimer(page.TimerId(), AppContext::kPageTimerMs, [&] {
      const double before = ThreadCpuSeconds();
      page.Tick();
      rowsDrawn += view.Refresh();
      ++pageTicks;
      pageCpu += ThreadCpuSeconds() - before;
    });
    view.show();

    // The user: Connect once it is offered, back to "Engine" after the switch to the trouble
    // codes, then the measured stretch once values show.
    double startWall = 0, startCpu = 0, startGuiCpu = 0, startPageCpu = 0;
    long startRows = 0, startTicks = 0;
    std::size_t startReports = 0;
    bool measuring = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!session.ecuConnected) {
        if (window.connectEnabled) {
          controller.SelectTab(0);
          controller.ConnectCommand();
        }
        return;
      }
      if (session.currentPage != page::kPolledLive) {
        controller.SelectTab(0);
        return;
      }
      if (!measuring && page.Display().rows[0].value != kNoValueText) {
        measuring = true;
        user.stop();  // its own wakeups are not the program's
        startWall = WallSeconds();
        startCpu = ProcessCpuSeconds();
        startGuiCpu = ThreadCpuSeconds();
        startPageCpu = pageCpu;
        startRows = rowsDrawn;
        startTicks = pageTicks;
        startReports = sim->ReceivedReports().size();
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
      }
    });
    user.start(100);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
      std::fprintf(stderr, "no live values within 30 s\n");
      app.exit(2);
    });
    giveUp.start(30000 + seconds * 1000);
    result = app.exec();
    giveUp.stop();
    ctx.StopPageTimers();
    controller.StopTimer();
    ctx.link.StopReader();

    if (measuring && result == 0) {
      const double wall = WallSeconds() - startWall;
      const double cpu = ProcessCpuSeconds() - startCpu;
      const double guiCpu = ThreadCpuSeconds() - startGuiCpu;
      std::size_t requests = 0;
      const std::vector<HidReport> reports = sim->ReceivedReports();
      for (std::size_t i = startReports; i < reports.size(); ++i) {
        requests += ReportHoldsText(reports[i], "Comm23") ? 1 : 0;
      }
      std::printf("live page against the virtual vehicle, %.1f s of wall time\n", wall);
      std::printf("  CPU, whole process:  %.3f s (%.2f %% of one core)\n", cpu, 100.0 * cpu / wall);
      std::printf("  CPU, GUI thread:     %.3f s (%.2f %% of one core)\n", guiCpu,
                  100.0 * guiCpu / wall);
      std::printf(
          "  CPU, page tick and view refresh: %.3f s (%.2f %% of one core); the rest is the\n"
          "  event loop and its timers, painting, the controller, the reader, the recording\n"
          "  and the virtual vehicle\n",
          pageCpu - startPageCpu, 100.0 * (pageCpu - startPageCpu) / wall);
      std::printf("  page ticks %ld, rows redrawn %ld, identifiers requested %zu\n",
                  pageTicks - startTicks, rowsDrawn - startRows, requests);
      std::printf("  engine speed shown: %s %s\n", page.Display().rows[0].value.c_str(),
                  page.Display().rows[0].unit.c_str());
    } else if (result == 0) {
      result = 2;
    }

    if (result == 0) {
      // As the context runs them: one timer for each page and the main timer.
      std::array<QTimer, AppContext::kPageCount> pageLike;
      QTimer mainLike;
      for (QTimer& timer : pageLike) {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.start(AppContext::kPageTimerMs);
      }
      mainLike.setTimerType(Qt::PreciseTimer);
      QObject::connect(&mainLike, &QTimer::timeout, [] {});
      mainLike.start(session.timerPeriod);
      const double idleWall = WallSeconds();
      const double idleCpu = ProcessCpuSeconds();
      QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
      app.exec();
      const double wall = WallSeconds() - idleWall;
      const double cpu = ProcessCpuSeconds() - idleCpu;
      std::printf("idle event loop with %d timers of %d ms and one of %d ms, %.1f s\n",
                  AppContext::kPageCount, AppContext::kPageTimerMs, session.timerPeriod, wall);
      std::printf("  CPU, whole process:  %.3f s (%.2f %% of one core)\n", cpu, 100.0 * cpu / wall);
    }
  }
  std::filesystem::remove_all(workDir, ignored);
  return result;
}
