/*
 * Starts the program in one of two modes, chosen by whether a script was given. The interactive
 * program uses real time, the Qt scheduler, and either the hidapi backend or the simulated module.
 * An automation run uses a virtual clock and scheduler with either a simulated module or no
 * device. Both modes assemble the same Program: an AppContext over their environment, an instance
 * lock, the MainWindow logic and its view with the page views installed. The interactive mode
 * merges timer callbacks into one queued render per event-loop pass, while automation hands
 * control to AutomationRunner and returns its exit code.
 */
#include "ui/application.h"

#include <QApplication>
#include <QMetaObject>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "base/clock.h"
#include "base/logger.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "ecu/error_counter_page.h"
#include "ecu/item_list_live_page.h"
#include "ecu/polled_live_page.h"
#include "link/hidapi_backend.h"
#include "link/no_device_backend.h"
#include "settings/settings.h"
#include "settings/settings_store_file.h"
#include "settings/settings_store_memory.h"
#include "sim/sim_module.h"
#include "ui/abs_page_view.h"
#include "ui/active_test_page_view.h"
#include "ui/automation_runner.h"
#include "ui/automation_ui_port.h"
#include "ui/error_counter_page_view.h"
#include "ui/freeze_frame_page_view.h"
#include "ui/item_list_codes_page_view.h"
#include "ui/item_list_live_page_view.h"
#include "ui/main_window_view.h"
#include "ui/polled_live_page_view.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui_port.h"

namespace {

namespace fs = std::filesystem;

// $XDG_STATE_HOME/tesmar/tesmar.log, else ~/.local/state/tesmar/tesmar.log; empty without either.
fs::path LogFile() {
  fs::path folder;
  // Only absolute values count, so a relative XDG_STATE_HOME falls through to HOME. For example,
  // HOME=/home/a gives /home/a/.local/state/tesmar/tesmar.log.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  std::error_code ec;
  // The error_code overload does not throw; a folder that cannot be created yields an empty path,
  // and the Logger receives that.
  fs::create_directories(folder / "tesmar", ec);
  return ec ? fs::path() : folder / "tesmar" / "tesmar.log";
}

int ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The result is rounded to the nearest integer, so 95.6 gives 96. Without a primary screen it is
  // 96.
  return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

fs::path WorkFolder(const StartOptions& options) {
  if (!options.workFolder.empty()) {
    // A relative work folder is resolved against the current directory at start.
    return fs::absolute(options.workFolder);
  }
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  // When the current directory cannot be read, the system temporary folder is used.
  return ec ? fs::temp_directory_path() : current;
}

// The virtual vehicle, or null with the reason in error.
std::unique_ptr<SimModule> Simulation(const StartOptions& options, VirtualClock* clock,
                                      std::string& error) {
  SimOptions sim;
  sim.scenario = options.scenario;
  sim.traceFile = options.simTrace;
  // The clock is null for the interactive program and points to the virtual clock in automation
  // runs.
  return MakeSimModule(sim, clock, error);
}

// The pages that have logic and a view of their own, in place of the placeholders: each is
// ctx.SetPage(logic) and view.SetPageView(code, its view, its render).
void InstallPages(AppContext& ctx, MainWindowView& view) {
  // Each page is installed only when the context provides it. A null page leaves that page code as
  // it was.
  if (PolledLivePage* polledLive = ctx.PolledLive()) {
    auto* v = new PolledLivePageView(*polledLive);
    view.SetPageView(page::kPolledLive, v, [v] { v->Refresh(); });
  }
  if (ErrorCounterPage* errorCounters = ctx.ErrorCounters()) {
    auto* v = new ErrorCounterPageView(*errorCounters);
    view.SetPageView(page::kErrorCounters, v, [v] { v->Refresh(); });
  }
  if (FreezeFramePage* freezeFrames = ctx.FreezeFrames()) {
    auto* v = new FreezeFramePageView(*freezeFrames);
    view.SetPageView(page::kFreezeFrames, v, [v] { v->Refresh(); });
  }
  if (ItemListLivePage* itemListLive = ctx.ItemListLive()) {
    auto* v = new ItemListLivePageView(*itemListLive);
    view.SetPageView(page::kItemListLive, v, [v] { v->Refresh(); });
  }
  if (ItemListCodesPage* itemListCodes = ctx.ItemListCodes()) {
    auto* v = new ItemListCodesPageView(*itemListCodes);
    view.SetPageView(page::kItemListCodes, v, [v] { v->Refresh(); });
  }
  if (AbsPage* abs = ctx.Abs()) {
    auto* v = new AbsPageView(*abs);
    view.SetPageView(page::kAbs, v, [v] { v->Refresh(); });
  }
  if (ActiveTestPage* activeTests = ctx.ActiveTests()) {
    auto* v = new ActiveTestPageView(*activeTests);
    view.SetPageView(page::kActiveTests, v, [v] { v->Refresh(); });
  }
}

// One program on the time, user, bus and settings its mode chose: the context, the main window's
// logic started as the command line asks, and its view with the pages' views. Both modes build
// theirs here.
struct Program {
  // virtualClock: the environment's clock when time is virtual (no reader thread), else null.
  Program(const AppEnvironment& environment, const StartOptions& options, QtUiPort& ui,
          VirtualClock* virtualClock)
      : ctx(environment) {
    // The reader is switched before the window is initialised, so the window starts with the
    // reader already running inline.
    if (virtualClock != nullptr) {
      ctx.RunReaderInline(*virtualClock);
    }
    // A --dpi value above 0 overrides the primary screen's DPI.
    window.Initialize(
        StartupInputs{options.dpi > 0 ? options.dpi : ScreenDpi(), options.sessionFile});
    view = std::make_unique<MainWindowView>(window, ctx);
    InstallPages(ctx, *view);
    // The UI port gets the display scale, which is read only after Initialize.
    ui.SetMainWindow(view.get(), window.DisplayScale());
  }

  AppContext ctx;
  InstanceLock lock{InstanceLock::DefaultFile()};
  // Members are built in declaration order, and the window takes ctx and lock, so both must stay
  // declared above it.
  MainWindow window{ctx, lock};
  std::unique_ptr<MainWindowView> view;  // built once the window has started: it renders that
};

int RunProgram(const StartOptions& options, std::ostream& err) {
  // The logger lives for the whole run; its path is empty when no log folder exists.
  Logger logger(LogFile());
  std::unique_ptr<HidBackend> hid;
  if (options.simulate) {
    std::string error;
    hid = Simulation(options, nullptr, error);
    if (!hid) {
      err << error << "\n";
      // Exit code 2 means the simulation could not be built.
      return 2;
    }
  } else {
    hid = std::make_unique<HidapiBackend>();
  }
  SettingsStoreFile store(
      options.settingsFile.empty() ? DefaultSettingsFile() : options.settingsFile, &logger);
  SteadyClock clock;
  QtScheduler scheduler;
  QtUiPort ui;
  // Passing null means real time, so no inline reader is set up.
  Program program(AppEnvironment{clock, scheduler, ui, *hid, store, WorkFolder(options),
                                 FindDataFolder(), &logger},
                  options, ui, nullptr);
  MainWindow& window = program.window;
  MainWindowView& view = *program.view;
  // Timers tick far more often than a screen needs: one redraw per pass of the event loop.
  bool renderPending = false;
  program.ctx.SetAfterTimer([&] {
    if (renderPending) {
      return;
    }
    renderPending = true;
    QMetaObject::invokeMethod(
        &view,
        [&] {
          // The flag is cleared before rendering, so a timer firing during the render queues the
          // next one.
          renderPending = false;
          // Nothing is drawn once the window logic has ended.
          if (!window.Ended()) {
            view.Render();
            ui.RenderOpenDialogs();
          }
        },
        Qt::QueuedConnection);
  });
  view.show();
  const int code = QApplication::exec();
  // The callback captures this function's locals by reference, so it is removed before they go
  // away.
  program.ctx.SetAfterTimer(nullptr);
  // If the event loop ended while the window logic had not ended, the logic is asked to close
  // here.
  if (!window.Ended()) {
    window.CloseRequest(false);
  }
  return code;
}

int RunAutomation(const StartOptions& options, std::ostream& out, std::ostream& err) {
  VirtualClock clock;
  VirtualScheduler scheduler(clock);
  std::unique_ptr<HidBackend> hid;
  if (options.simulate) {
    std::string error;
    hid = Simulation(options, &clock, error);
    if (!hid) {
      err << error << "\n";
      // A scenario that cannot be built ends the run with the runner's script-error code.
      return AutomationRunner::kScriptError;
    }
  } else {
    // Without --simulate an automation run gets NoDeviceBackend instead of the hidapi backend.
    hid = std::make_unique<NoDeviceBackend>();
  }
  // Without --settings nothing is read or kept: every run starts as a first run.
  std::unique_ptr<SettingsStore> store;
  if (options.settingsFile.empty()) {
    store = std::make_unique<SettingsStoreMemory>();
  } else {
    // Unlike the interactive program, this file store gets no logger.
    store = std::make_unique<SettingsStoreFile>(options.settingsFile);
  }
  AutomationUiPort ui;
  // This environment gets no logger either.
  Program program(
      AppEnvironment{clock, scheduler, ui, *hid, *store, WorkFolder(options), FindDataFolder()},
      options, ui, &clock);
  program.view->show();
  AutomationRunner runner(clock, program.ctx, program.window, *program.view, ui, out, err);
  // The runner's result is the process's exit code.
  return runner.Run(options.script);
}

}  // namespace

int RunApplication(const StartOptions& options, std::ostream& out, std::ostream& err) {
  // A non-empty script selects automation mode; otherwise the interactive program runs.
  if (!options.script.empty()) {
    return RunAutomation(options, out, err);
  }
  return RunProgram(options, err);
}
