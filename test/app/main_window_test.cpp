/*
 * Tests the main window's life on virtual time through AppFixture. The tests cover first and
 * returning starts, the single-instance lock, language and settings changes, exit, clearing error
 * codes, Connect, the info windows, which controls take clicks, and start-up chores. Each test
 * seeds the settings store, starts the window, then drives it through its command methods and
 * through Ticks, which advances the clock 50 ms per tick, one main-timer period. Scripted answers
 * and ui hooks stand in for the user in message boxes and child windows. Words reads back the
 * command words the module received.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/app_fixture.h"
#include "app/cable_picture_window.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/models_window.h"
#include "app/settings_window.h"
#include "lang/language_tables.h"

namespace {

using MainWindowTest = AppFixture;

// The full English title with its version, which the first run checks the window title against.
constexpr char kTitle[] = "Tesmar motorcycles, ATVs and Jet-Skis V2.0.3.2";

std::vector<std::string> TabLabels(const MainWindowState& w) {
  std::vector<std::string> labels;
  for (const auto& tab : w.tabs) {
    labels.push_back(tab.label);
  }
  return labels;
}

// Each search resumes one past the last match, so overlapping occurrences are counted too. It is
// used to show that the version suffix appears once.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST_F(MainWindowTest, AFirstRunStoresTheDefaultsAndOpensTheSettingsWindowOnTheFirstTick) {
  // Nothing is seeded, so this is a first run, and the defaults must already be in the store right
  // after Start.
  Start();
  auto& key = store.keys[kProgramKey];
  EXPECT_EQ(key["Language"], std::string(1, '\x01'));
  EXPECT_EQ(key["Settings"], "\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01");
  EXPECT_EQ(key["HLColor"], "122");

  const MainWindowState& w = ctx.window;
  EXPECT_EQ(w.title, kTitle);
  EXPECT_EQ(w.connectText, "Connect");
  EXPECT_EQ(w.infoText, "About");
  EXPECT_EQ(w.hardwareIdLabel, "Hardware ID:");
  EXPECT_EQ(w.hardwareId, "---");
  EXPECT_EQ(w.ecuId, "---");
  EXPECT_EQ(TabLabels(w), (std::vector<std::string>{"Engine", "ABS", "Error codes", "Error times",
                                                    "Active tests"}));
  EXPECT_EQ(w.shownPage, 0);
  EXPECT_EQ(w.selectedTab, 0);
  // Before any connection, Open is the only one of these controls that is allowed.
  EXPECT_FALSE(w.clearErrorsEnabled || w.connectEnabled || w.saveAsEnabled || w.printEnabled ||
               w.graphEnabled);
  EXPECT_TRUE(w.openEnabled);
  EXPECT_FALSE(ctx.session.offlineMode);
  // The main timer runs every 50 ms, and each page timer runs at the shared page period.
  EXPECT_EQ(scheduler.PeriodOf(timer_id::kMain), 50);
  for (int id :
       {timer_id::kPolledLive, timer_id::kAbs, timer_id::kFreezeFrames, timer_id::kErrorCounters,
        timer_id::kActiveTests, timer_id::kItemListLive, timer_id::kItemListCodes}) {
    EXPECT_EQ(scheduler.PeriodOf(id), AppContext::kPageTimerMs) << id;
  }

  // The settings window waits for the first main tick, then opens only once however many ticks
  // follow. The hook cancels it so the tick can return.
  EXPECT_EQ(ui.settingsRuns, 0);
  ui.onSettings = [](SettingsWindow& settings) { settings.Cancel(); };
  Ticks(1);
  EXPECT_EQ(ui.settingsRuns, 1);
  Ticks(30);
  EXPECT_EQ(ui.settingsRuns, 1);
}

TEST_F(MainWindowTest, AReturningUserStartsInTheStoredLanguageWithoutTheSettingsWindow) {
  // A language byte other than the default. At 144 dpi the display scale comes out as 144 / 96 =
  // 1.5.
  ReturningUser('\x0A');  // German
  Start(144);
  EXPECT_EQ(ctx.texts.CurrentLanguage(), LanguageId::German);
  EXPECT_EQ(window.DisplayScale(), 1.5);
  Ticks(30);
  EXPECT_EQ(ui.settingsRuns, 0);
  // A returning user whose values are all present causes no store write at start-up.
  EXPECT_EQ(store.writeCount, 0);
}

TEST_F(MainWindowTest, ASecondInstanceRunsOfflineAndNeverLooksForTheModule) {
  // Another holder of the same lock file makes this start a second instance.
  InstanceLock first(lockFile);
  ASSERT_TRUE(first.TryAcquire());
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ReturningUser();
  Start();
  Ticks(200);
  EXPECT_TRUE(ctx.session.offlineMode);
  EXPECT_EQ(ctx.window.hardwareId, "Offline mode");
  EXPECT_EQ(ctx.window.hardwareSn, "Offline mode");
  // The second instance never enumerates the bus, even though a module is plugged in.
  EXPECT_TRUE(bus.lookedUp.empty());
  EXPECT_TRUE(bus.opens.empty());
}

TEST_F(MainWindowTest, TheFirstInstanceHoldsTheLockUntilItExits) {
  ReturningUser();
  Start();
  InstanceLock second(lockFile);
  EXPECT_FALSE(second.TryAcquire());
  // Closing releases the lock, so a later instance can take it.
  ASSERT_TRUE(window.CloseRequest());
  EXPECT_TRUE(second.TryAcquire());
}

TEST_F(MainWindowTest, ALanguageChangeRelabelsOnTheNextTickWithTheVersionOnce) {
  ReturningUser();
  Start();
  for (LanguageId language : {LanguageId::Russian, LanguageId::English, LanguageId::German}) {
    ui.onSettings = [language](SettingsWindow& settings) {
      settings.SelectLanguage(ListPositionOf(language));
      settings.Ok();
    };
    // Both fields get a marker before each switch, so the rewrite on the next tick is what the
    // checks see.
    ctx.window.title = "stale";
    ctx.window.connectText = "stale";
    window.SettingsCommand();
    // The text table switches as soon as Ok returns; the window captions follow on the next tick.
    EXPECT_EQ(ctx.texts.CurrentLanguage(), language);
    Ticks(1);
    EXPECT_EQ(ctx.window.title, ctx.texts.Text(TX_TITLE));
    EXPECT_EQ(ctx.window.connectText, ctx.texts.Text(TX_CONNECT));
    // After three relabels the version suffix is still there exactly once, so a relabel does not
    // append it again.
    EXPECT_EQ(Count(ctx.window.title, kVersionSuffix), 1);
  }
  // The language is stored at exit only.
  EXPECT_EQ(store.keys[kProgramKey]["Language"], std::string(1, '\x01'));
  // German was the last choice, so its byte is what the exit writes.
  ASSERT_TRUE(window.CloseRequest());
  EXPECT_EQ(store.keys[kProgramKey]["Language"], std::string(1, '\x0A'));
}

TEST_F(MainWindowTest, ALanguageChangeKeepsTheModuleFieldsOfTheHandshake) {
  ReturningUser();
  Start();
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(ctx.link.OpenModule(kModuleVendorId, kModuleProductId));
  ctx.session.moduleOpen = true;
  // The session is set up as a finished handshake leaves it, with known hardware values.
  ctx.session.handshakePending = false;
  ctx.session.handshakeStep = handshake::kDone;
  ctx.session.hardwareId = "200";
  ctx.session.hardwareSerial = "123456";
  ctx.window.hardwareId = "200";
  ctx.window.hardwareSn = "123456";
  ui.onSettings = [](SettingsWindow& settings) {
    settings.SelectLanguage(ListPositionOf(LanguageId::German));
    settings.Ok();
  };
  window.SettingsCommand();
  // After the relabel, the label changes language, but the handshake values stay and the ECU field
  // stays unset.
  Ticks(3);
  EXPECT_EQ(ctx.window.hardwareIdLabel, ctx.texts.Text(TX_HARDWARE_ID));
  EXPECT_EQ(ctx.window.hardwareId, "200");
  EXPECT_EQ(ctx.window.hardwareSn, "123456");
  EXPECT_EQ(ctx.window.ecuId, "---");
}

TEST_F(MainWindowTest, SettingsOkWithoutAChangeWritesNothingAndKeepsTheTexts) {
  ReturningUser();
  Start();
  ui.onSettings = [](SettingsWindow& settings) { settings.Ok(); };
  window.SettingsCommand();
  EXPECT_EQ(ui.settingsRuns, 1);
  EXPECT_EQ(store.writeCount, 0);
  // No pending main-window refresh shows that an unchanged Ok queued no relabel.
  EXPECT_FALSE(ctx.texts.IsRefreshPending(TextGroup::MainWindow));
}

TEST_F(MainWindowTest, SettingsOkStoresTheChangedUnitsAndColourCancelDropsThem) {
  ReturningUser();
  Start();
  ui.onSettings = [](SettingsWindow& settings) {
    settings.SelectPressure(3);
    settings.SelectColour(1);
    settings.Cancel();
  };
  window.SettingsCommand();
  // Cancel discards both choices: nothing is written, and the pressure unit stays at index 0.
  EXPECT_EQ(store.writeCount, 0);
  EXPECT_EQ(ctx.persisted.settings.PressureUnit(), 0);

  ui.onSettings = [](SettingsWindow& settings) {
    settings.SelectPressure(3);  // psig
    settings.SelectColour(1);    // red
    settings.Ok();
  };
  window.SettingsCommand();
  auto& key = store.keys[kProgramKey];
  // Compared with the returning user's values, only the pressure and colour entries change. The
  // colour also reaches the persisted value as 0x0000FF and the pressure unit text follows at
  // once.
  EXPECT_EQ(key["Settings"], "\x01\x01\x04\x01\x01\x06\x02\x01\x01\x01");
  EXPECT_EQ(key["HLColor"], "112");
  EXPECT_EQ(ctx.persisted.highlightColor, 0x0000FFu);
  EXPECT_EQ(ctx.texts.Text(TX_UNIT_PRESSURE), "psig");
  // The pages relabel on their next tick (the main window has done so already).
  EXPECT_TRUE(ctx.texts.IsRefreshPending(TextGroup::LiveData));
}

TEST_F(MainWindowTest, DecliningTheUnsavedSessionQuestionKeepsTheSessionRunning) {
  ReturningUser();
  Start();
  Connected(ecu_mode::kFiPolled);
  ctx.link.BeginRecordingForTest();
  // A No answer to the unsaved-session question must leave everything as it was: nothing sent, the
  // session connected, the main timer running and nothing stored.
  ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(window.CloseRequest());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Last session was not saved!\n\rWould you like to continue?");
  EXPECT_EQ(ui.boxes[0].caption, "Attention");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_FALSE(window.Ended());
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_TRUE(ctx.session.ecuConnected);
  EXPECT_FALSE(ctx.session.exitRequested);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
  EXPECT_EQ(store.writeCount, 0);
}

TEST_F(MainWindowTest, ExitStopsTheModuleClosesItAndStoresTheLanguage) {
  ReturningUser();
  Start();
  Connected(ecu_mode::kFiPolled);
  ctx.link.BeginRecordingForTest();
  ui.answers = {MsgAnswer::Yes};
  std::vector<std::string> order;
  // The update hook notes whether the language had been written by the time it ran. The expected
  // order shows the installer hand-over comes first, and the update starts only after the language
  // write.
  window.commands.installerHandOver = [&] { order.push_back("installer"); };
  window.commands.startUpdate = [&] {
    order.push_back(store.writeCount == 1 ? "update after language" : "update");
  };
  EXPECT_TRUE(window.CloseRequest());
  EXPECT_TRUE(window.Ended());
  // Exit sends a single Stop and leaves no handle open.
  EXPECT_EQ(Words(), std::vector<std::string>{"Stop"});
  EXPECT_EQ(bus.openHandles, 0);
  EXPECT_TRUE(ctx.session.exitRequested);
  EXPECT_EQ(store.writeCount, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"installer", "update after language"}));
  EXPECT_FALSE(scheduler.IsTimerRunning(timer_id::kMain));
  EXPECT_FALSE(scheduler.IsTimerRunning(timer_id::kPolledLive));
}

TEST_F(MainWindowTest, AFailedStopOnExitKeepsTheWindowOnceThenExitsWithoutTheModule) {
  ReturningUser();
  Start();
  Connected(ecu_mode::kAbs);
  // Every write fails. The first close request drops the module and the session but keeps the
  // window. The second, with no module left, exits and writes the store once.
  bus.writeFails = true;
  EXPECT_FALSE(window.CloseRequest());
  EXPECT_FALSE(ctx.session.moduleOpen);
  EXPECT_FALSE(ctx.session.ecuConnected);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
  EXPECT_TRUE(window.CloseRequest());
  EXPECT_EQ(store.writeCount, 1);
}

// One session kind for the parameterised clear test, with the command words it must produce in
// order.
struct ClearCase {
  const char* name;
  std::uint16_t mode;
  std::vector<std::string> words;
};

class ClearErrorsTest : public AppFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearErrorsTest, SendsTheClearThenPausesTwoSeconds) {
  const ClearCase& c = GetParam();
  ReturningUser();
  Start();
  Connected(c.mode);
  ui.answers = {MsgAnswer::Yes};
  // The value 99 shows the callback never ran. The post at 1000 ms fires inside the two-second
  // pause and records how many reports had been sent by then.
  std::size_t writesDuringPause = 99;
  clock.Post(clock.NowMs() + 1000, [&] { writesDuringPause = bus.writes.size(); });
  const auto before = clock.NowMs();
  window.ClearErrorsCommand();

  // The clear blocks for exactly 2000 ms of virtual time. One report goes out before the pause
  // and, for polled and ABS sessions, a second after it.
  EXPECT_EQ(clock.NowMs() - before, 2000);
  EXPECT_EQ(writesDuringPause, 1u);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Error codes will be cleared. Continue?");
  EXPECT_EQ(ui.boxes[0].caption, "Attention");
  ASSERT_EQ(Words(), c.words);
  // An item-list session sends one report, checked at bytes 5 to 7. The other kinds send two
  // polling lists, checked at bytes 7 to 14.
  if (c.mode == ecu_mode::kFiItemList) {
    EXPECT_EQ(std::vector<int>(bus.writes[0].begin() + 5, bus.writes[0].begin() + 8),
              (std::vector<int>{0xFA, 0xF1, 0x00}));
  } else {
    // Slot 4 (the ECU's clear frame) six times, then start, identification, trouble codes.
    EXPECT_EQ(ListOf(bus.writes[0]), (std::vector<int>{4, 4, 4, 4, 4, 4, 0, 0}));
    EXPECT_EQ(ListOf(bus.writes[1]), (std::vector<int>{2, 1, 5, 5, 5, 0, 0, 0}));
  }
  // After the clear, the session is back in its own mode and still connected.
  EXPECT_EQ(ctx.session.ecuMode, c.mode);
  EXPECT_TRUE(ctx.session.ecuConnected);
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfSession, ClearErrorsTest,
    ::testing::Values(ClearCase{"Polled", ecu_mode::kFiPolled, {"List", "List"}},
                      ClearCase{"Abs", ecu_mode::kAbs, {"List", "List"}},
                      ClearCase{"ItemList", ecu_mode::kFiItemList, {"KDS1"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, ClearErrorsAnsweredNoSendsNothing) {
  ReturningUser();
  Start();
  Connected(ecu_mode::kAbs);
  ui.answers = {MsgAnswer::No};
  window.ClearErrorsCommand();
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

TEST_F(MainWindowTest, ClearErrorsWithoutASessionAsksNothingAndDuringAClearResendsTheList) {
  ReturningUser();
  Start();
  // With no session, the command asks nothing.
  window.ClearErrorsCommand();
  EXPECT_TRUE(ui.boxes.empty());

  // A session already in item-list clearing sends nothing but resets listedPage to none.
  Connected(ecu_mode::kItemListClearing);
  ctx.session.listedPage = PollingList::kItemListLive;
  ui.answers = {MsgAnswer::Yes};
  window.ClearErrorsCommand();
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_EQ(ctx.session.listedPage, PollingList::kNone);
}

TEST_F(MainWindowTest, AFailedClearWriteEndsTheSessionWithoutThePause) {
  // One pass for a polling-list session and one for an item-list session. Each pass starts again,
  // and writeFails is reset at the end so the next pass can connect.
  for (std::uint16_t mode : {ecu_mode::kFiPolled, ecu_mode::kFiItemList}) {
    ReturningUser();
    Start();
    Connected(mode);
    bus.writeFails = true;
    ui.answers = {MsgAnswer::Yes};
    const auto before = clock.NowMs();
    window.ClearErrorsCommand();
    // No time passes: the failed write ends the session before the pause and sets the mode to
    // none.
    EXPECT_EQ(clock.NowMs(), before) << mode;
    EXPECT_FALSE(ctx.session.moduleOpen) << mode;
    EXPECT_FALSE(ctx.session.ecuConnected) << mode;
    EXPECT_EQ(ctx.session.ecuMode, ecu_mode::kNone) << mode;
    bus.writeFails = false;
  }
}

TEST_F(MainWindowTest, ConnectGoesToTheEcuOfTheTabShownEvenBeforeTheNextTick) {
  ReturningUser();
  Start();
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(ctx.link.OpenModule(kModuleVendorId, kModuleProductId));
  ctx.session.moduleOpen = true;
  // Selecting the ABS tab alone must steer Connect, with no tick in between to update the shown
  // page. The second report must be Init0, with the ABS ECU address at byte 9.
  window.TabSelected(1);  // "ABS", clicked just before Connect
  window.ConnectCommand();
  ASSERT_GE(Words().size(), 2u);
  EXPECT_EQ(Words()[1], "Init0");
  EXPECT_EQ(bus.writes[1][9], kAbsEcuAddress);
}

TEST_F(MainWindowTest, FaqOpensTheDocumentOfTheLanguageAndIsSilentWhenItIsMissing) {
  ReturningUser('\x0A');  // German
  Start();
  // No FAQ document exists yet, so the command opens nothing and shows no message.
  window.FaqCommand();
  EXPECT_TRUE(ui.opened.empty());
  EXPECT_TRUE(ui.boxes.empty());

  WriteBytes(dataFolder / "FAQ_Tesmar_de.pdf", "%PDF-1.4");
  WriteBytes(dataFolder / "FAQ_Tesmar_en.pdf", "%PDF-1.4");
  window.FaqCommand();
  // German opens its own document when it is present.
  EXPECT_EQ(ui.opened, std::vector<std::string>{(dataFolder / "FAQ_Tesmar_de.pdf").string()});

  ui.onSettings = [](SettingsWindow& s) {
    s.SelectLanguage(ListPositionOf(LanguageId::Italian));
    s.Ok();
  };
  window.SettingsCommand();
  ui.opened.clear();
  window.FaqCommand();
  // Italian has no document here, so the English one opens instead.
  EXPECT_EQ(ui.opened, std::vector<std::string>{(dataFolder / "FAQ_Tesmar_en.pdf").string()});
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

TEST_F(MainWindowTest, AboutModelsAndTheLogoRunWithTheMainTimerStopped) {
  ReturningUser();
  Start();
  std::vector<bool> timerDuring;
  // Each hook records whether the main timer runs while its window is up, and both must see it
  // stopped. The Models hook's picture click opens the cable window inside Models.
  ui.onAbout = [&](AboutWindow& about) {
    timerDuring.push_back(scheduler.IsTimerRunning(timer_id::kMain));
    EXPECT_EQ(about.State().title, "Tesmar motorcycles, ATVs and Jet-Skis");
    EXPECT_EQ(about.State().caption, "About");
    EXPECT_EQ(about.State().closeText, "Close");
    about.OpenWeb();
    about.Close();
  };
  ui.onModels = [&](ModelsWindow& models) {
    timerDuring.push_back(scheduler.IsTimerRunning(timer_id::kMain));
    models.PictureClicked(1613);
    models.Close();
  };
  std::string connectCaption;
  ui.onConnect = [&](CablePictureWindow& connect) {
    connectCaption = connect.Caption();
    connect.Close();
  };
  window.InfoCommand();
  window.ModelsCommand();
  EXPECT_EQ(timerDuring, (std::vector<bool>{false, false}));
  EXPECT_EQ(connectCaption, "via cable C4 (*)");
  EXPECT_FALSE(scheduler.IsTimerRunning(AboutWindow::kTimerId));

  window.LogoCommand();
  // The logo opens the same web address that About opened. After both windows have closed, the
  // main timer runs again.
  EXPECT_EQ(ui.opened, (std::vector<std::string>{kMakerWebAddress, kMakerWebAddress}));
  EXPECT_TRUE(scheduler.IsTimerRunning(timer_id::kMain));
}

// A control, the flag the session sets for it, and the command another part of the program
// carries it out with (none for the main window's own commands).
struct ControlCase {
  const char* name;
  MainControl control;
  // Member pointers let one loop clear and set each control's state flag and install or remove its
  // command hook.
  bool MainWindowState::*flag;
  std::function<void()> MainWindowCommands::*command;
  // The MainWindow method a click on the control calls; null for a control whose command the
  // window carries out itself.
  void (MainWindow::*click)();
};

const ControlCase kControls[] = {
    {"Connect", MainControl::Connect, &MainWindowState::connectEnabled, nullptr, nullptr},
    {"ClearErrors", MainControl::ClearErrors, &MainWindowState::clearErrorsEnabled, nullptr,
     nullptr},
    {"Settings", MainControl::Settings, &MainWindowState::settingsEnabled, nullptr, nullptr},
    {"Open", MainControl::Open, &MainWindowState::openEnabled, &MainWindowCommands::open,
     &MainWindow::OpenCommand},
    {"SaveAs", MainControl::SaveAs, &MainWindowState::saveAsEnabled, &MainWindowCommands::saveAs,
     &MainWindow::SaveAsCommand},
    {"Graph", MainControl::Graph, &MainWindowState::graphEnabled, &MainWindowCommands::graph,
     &MainWindow::GraphCommand},
    {"Print", MainControl::Print, &MainWindowState::printEnabled, &MainWindowCommands::print,
     &MainWindow::PrintCommand},
    {"StepBack", MainControl::StepBack, &MainWindowState::stepBackEnabled,
     &MainWindowCommands::stepBack, &MainWindow::StepBackCommand},
    {"StepForward", MainControl::StepForward, &MainWindowState::stepForwardEnabled,
     &MainWindowCommands::stepForward, &MainWindow::StepForwardCommand},
    // The slider goes with the step buttons: either of them allowed allows it.
    {"SliderWithStepBack", MainControl::Slider, &MainWindowState::stepBackEnabled,
     &MainWindowCommands::sliderReleased, &MainWindow::SliderReleased},
    {"SliderWithStepForward", MainControl::Slider, &MainWindowState::stepForwardEnabled,
     &MainWindowCommands::sliderReleased, &MainWindow::SliderReleased},
};

TEST_F(MainWindowTest, AControlTakesClicksOnlyWhenTheSessionAllowsItAndItsCommandIsThere) {
  ReturningUser();
  Start();
  MainWindowState& w = ctx.window;
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    for (const ControlCase& other : kControls) {
      // All flags are cleared first, so each case, including the two slider cases, sees only its
      // own flag.
      w.*other.flag = false;
    }
    EXPECT_FALSE(window.IsEnabled(c.control));
    w.*c.flag = true;
    if (c.command == nullptr) {
      EXPECT_TRUE(window.IsEnabled(c.control));  // the window carries it out itself
      continue;
    }
    // For a control handed to another part of the program, the flag alone is not enough; its hook
    // must be set as well.
    EXPECT_FALSE(window.IsEnabled(c.control));  // allowed, but nothing would happen
    int runs = 0;
    window.commands.*c.command = [&runs] { ++runs; };
    EXPECT_TRUE(window.IsEnabled(c.control));
    (window.*c.click)();
    // The click must reach the hook exactly once.
    EXPECT_EQ(runs, 1);
    w.*c.flag = false;
    EXPECT_FALSE(window.IsEnabled(c.control));
    // The hook is removed so the next case starts without it.
    window.commands.*c.command = nullptr;
  }
}

TEST_F(MainWindowTest, OpenAndPrintStayDisabledThroughASessionUntilTheirCommandsAreThere) {
  ReturningUser();
  Start();
  EXPECT_TRUE(ctx.window.openEnabled);
  EXPECT_FALSE(window.IsEnabled(MainControl::Open));
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(ctx.link.OpenModule(kModuleVendorId, kModuleProductId));
  ctx.session.moduleOpen = true;
  // A real Connect sets printEnabled, yet Print stays unclickable until its hook exists. Connect,
  // which the window carries out itself, is clickable at once.
  window.ConnectCommand();
  ASSERT_TRUE(ctx.session.ecuConnected);
  EXPECT_TRUE(ctx.window.printEnabled);
  EXPECT_TRUE(window.IsEnabled(MainControl::Connect));
  EXPECT_FALSE(window.IsEnabled(MainControl::Print));
  window.commands.print = [] {};
  EXPECT_TRUE(window.IsEnabled(MainControl::Print));
}

TEST_F(MainWindowTest, LeftoverInstallerFilesGoAtStartUp) {
  WriteBytes(dataFolder / "Setup_Tesmar.exe", "MZ");
  WriteBytes(dataFolder / "Vozurevi.txt", "2.0.3.3");
  WriteBytes(dataFolder / "KDS.dat", "firmware");
  ReturningUser();
  Start();
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "Setup_Tesmar.exe"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "Vozurevi.txt"));
  // The two installer leftovers are deleted at start-up, and the other data file is kept.
  EXPECT_TRUE(std::filesystem::exists(dataFolder / "KDS.dat"));
}

TEST_F(MainWindowTest, TheCommandLineFileOpensOnTheTwentiethTick) {
  ReturningUser();
  std::vector<std::string> opened;
  window.commands.openSessionFile = [&](const std::filesystem::path& file) {
    opened.push_back(file.string());
  };
  // Initialize is called directly with a command-line file. It must open after exactly 20 ticks,
  // 1000 ms, and never again.
  window.Initialize(StartupInputs{96, "ride.KDS"});
  Ticks(19);
  EXPECT_TRUE(opened.empty());
  Ticks(1);
  EXPECT_EQ(opened, std::vector<std::string>{"ride.KDS"});
  Ticks(100);
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
