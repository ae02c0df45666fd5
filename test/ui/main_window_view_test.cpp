/*
 * Tests MainWindowView over a MainWindow and AppContext built on a virtual clock and scheduler, a
 * scripted UI, a no-device bus and an in-memory settings store. Start applies the dark theme,
 * stores the language byte, initializes the window for a DPI and only then builds the view. The
 * tests change ctx.window or window.commands, call Render, and read the result from DumpControls
 * lines (window class, id, kind, enabled, checked, text) or through FindControl. Clicks are
 * checked against ScriptedUi counters or the command callbacks.
 */
#include "ui/main_window_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTabBar>
#include <memory>

#include "app/app_context.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "lang/language_tables.h"
#include "link/no_device_backend.h"
#include "settings/settings_store_memory.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"
#include "ui/control_id.h"
#include "ui/theme.h"
#include "ui/window_dump.h"

namespace {

// Members initialise in declaration order: ctx needs every environment member above it, and the
// lock and window need ctx and the folder.
struct MainWindowViewTest : ::testing::Test {
  TempFolder folder;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  NoDeviceBackend bus;
  SettingsStoreMemory store;
  AppContext ctx{AppEnvironment{clock, scheduler, ui, bus, store, folder.Path(), folder.Path()}};
  InstanceLock lock{folder.Path() / InstanceLock::kFileName};
  MainWindow window{ctx, lock};
  std::unique_ptr<MainWindowView> view;

  void Start(int dpi = 96) {
    ApplyDarkTheme(*qApp);
    // The language byte must be in the store before Initialize reads the settings; "\x01" is the
    // same code the screenshot test uses for English.
    store.keys[kProgramKey]["Language"] = "\x01";
    window.Initialize(StartupInputs{dpi, {}});
    view = std::make_unique<MainWindowView>(window, ctx);
  }
  template <typename T>
  T* Control(const char* id) {
    return qobject_cast<T*>(FindControl(view.get(), id));
  }
  bool Shows(const QString& line) const { return DumpControls(view.get()).contains(line); }
};

TEST_F(MainWindowViewTest, RendersTheWindowStateAndForwardsTheButtons) {
  Start();
  MainWindowState& w = ctx.window;
  w.hardwareId = "200";
  w.ecuId = "21175-0883";
  w.connectText = "Disconnect";
  w.connectEnabled = true;
  w.settingsEnabled = false;
  // Render copies the edited state into the controls; without it the dump would still show the
  // start-up texts.
  view->Render();
  EXPECT_TRUE(Shows("MainWindow\t1008\tlabel\t1\t-\t200"));
  EXPECT_TRUE(Shows("MainWindow\t1012\tlabel\t1\t-\t21175-0883"));
  EXPECT_TRUE(Shows("MainWindow\t1\tbutton\t1\t-\tDisconnect"));
  EXPECT_TRUE(Shows("MainWindow\t10\tbutton\t0\t-\tSettings"));
  EXPECT_EQ(view->windowTitle(), "Tesmar motorcycles, ATVs and Jet-Skis V2.0.3.2");

  Control<QAbstractButton>("10")->click();  // disabled: nothing happens
  EXPECT_EQ(ui.settingsRuns, 0);
  Control<QAbstractButton>("5")->click();
  EXPECT_EQ(ui.aboutRuns, 1);
  Control<QAbstractButton>("7")->click();
  EXPECT_EQ(ui.modelsRuns, 1);
  Control<QAbstractButton>("1547")->click();
  EXPECT_EQ(ui.opened, std::vector<std::string>{kMakerWebAddress});
}

// Enabling in the state alone is not enough: a button also needs its command callback before
// Render enables it.
TEST_F(MainWindowViewTest, AButtonTheSessionAllowsStaysDisabledUntilItsCommandIsThere) {
  Start();
  MainWindowState& w = ctx.window;
  w.printEnabled = true;
  w.stepForwardEnabled = true;
  view->Render();
  EXPECT_TRUE(Shows("MainWindow\t1466\tbutton\t0\t-\tPrint"));
  EXPECT_TRUE(Shows("MainWindow\t1575\tbutton\t0\t-\t>>"));
  EXPECT_TRUE(Shows("MainWindow\t1060\tslider\t0\t-\t0"));

  int prints = 0;
  window.commands.print = [&prints] { ++prints; };
  window.commands.sliderReleased = [] {};
  view->Render();
  EXPECT_TRUE(Shows("MainWindow\t1466\tbutton\t1\t-\tPrint"));
  // No stepForward command is set, so ">>" stays disabled even though the state allows it.
  EXPECT_TRUE(Shows("MainWindow\t1575\tbutton\t0\t-\t>>"));
  EXPECT_TRUE(Shows("MainWindow\t1060\tslider\t1\t-\t0"));
  Control<QAbstractButton>("1466")->click();
  EXPECT_EQ(prints, 1);
}

TEST_F(MainWindowViewTest, HostsPageViewsByPageCodeAndShowsTheOneOfTheSelectedTab) {
  Start();
  auto* page = new QWidget;
  SetWindowClass(page, WindowKind::PolledLivePage);
  auto* box = new QCheckBox("Freeze frame", page);
  SetControlId(box, "1400");
  int renders = 0;
  // A page view added under page code 2 is hidden, and its render callback is not called, until
  // its tab is selected.
  view->SetPageView(2, page, [&renders] { ++renders; });
  EXPECT_EQ(view->PageView(2), page);
  EXPECT_NE(view->PageView(0), nullptr);  // the placeholder
  EXPECT_EQ(FindControl(view.get(), "1400"), nullptr);
  EXPECT_EQ(renders, 0);

  // Selecting the tab sets both the window's shown page and the session's current page, and starts
  // calling the page's render callback.
  Control<QTabBar>("1001")->setCurrentIndex(2);  // "Error codes"
  EXPECT_EQ(ctx.window.shownPage, 2);
  EXPECT_EQ(ctx.session.currentPage, 2);
  EXPECT_TRUE(Shows("PolledLivePage\t1400\tcheck\t1\t0\tFreeze frame"));
  EXPECT_GT(renders, 0);

  Control<QTabBar>("1001")->setCurrentIndex(0);
  EXPECT_EQ(FindControl(view.get(), "1400"), nullptr);
}

TEST_F(MainWindowViewTest, TabLabelsArePaddedAtTheSmallestScaleOnly) {
  Start(96);
  // At 96 DPI each tab text gets two spaces on either side; the dump shows the texts unpadded and
  // brackets the current tab.
  EXPECT_EQ(Control<QTabBar>("1001")->tabText(0), "  Engine  ");
  EXPECT_TRUE(
      Shows("MainWindow\t1001\ttab\t1\t-\t[Engine]|ABS|Error codes|Error times|Active "
            "tests"));
  MainWindow second(ctx, lock);
  // A second window at 120 DPI shows the same tab unpadded.
  second.Initialize(StartupInputs{120, {}});
  MainWindowView larger(second, ctx);
  EXPECT_EQ(qobject_cast<QTabBar*>(FindControl(&larger, "1001"))->tabText(4), "Active tests");
}

TEST_F(MainWindowViewTest, ClosingTheWindowRunsTheExitPathAndMayBeDeclined) {
  Start();
  view->show();
  bool ended = false;
  view->onEnded = [&ended] { ended = true; };
  ctx.link.BeginRecordingForTest();
  // Each close attempt uses one scripted answer: No keeps the window open and does not run
  // onEnded, and Yes ends both view and window.
  ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(view->close());
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(ended);
  ui.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(view->close());
  EXPECT_TRUE(ended);
  EXPECT_TRUE(window.Ended());
  // Two boxes, one for each close attempt.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

}  // namespace
