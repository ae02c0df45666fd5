#include "app/main_window.h"

#include <system_error>

#include "app/about_window.h"
#include "app/app_context.h"
#include "app/display_scale.h"
#include "app/instance_lock.h"
#include "app/models_window.h"
#include "app/settings_window.h"
#include "base/clock.h"
#include "base/ui_port.h"
#include "ecu/active_test_page.h"
#include "lang/language_tables.h"

MainWindow::MainWindow(AppContext& context, InstanceLock& lock)
    : ctx_(context), lock_(lock), moduleCommands_(context.link) {
  ctx_.hooks.runSettings = [this] { SettingsCommand(); };
  ctx_.hooks.openPendingFile = [this] { OpenPendingFile(); };
}

MainWindow::~MainWindow() {
  ctx_.hooks.runSettings = nullptr;
  ctx_.hooks.openPendingFile = nullptr;
}

void MainWindow::Initialize(const StartupInputs& inputs) {
  pendingFile_ = inputs.sessionFile;
  displayScale_ = DisplayScaleForDpi(inputs.logicalDpiY);

  // What an interrupted program update left behind.
  std::error_code ec;
  std::filesystem::remove(ctx_.dataFolder / kLeftoverInstaller, ec);
  std::filesystem::remove(ctx_.dataFolder / kLeftoverVersionFile, ec);

  ctx_.persisted = LoadSettings(ctx_.store, ctx_.workFolder, ctx_.dataFolder);
  // A first run opens the Settings window on the first tick.
  ctx_.session.settingsOnStart = ctx_.persisted.firstRun;

  const auto language = LanguageFromValue(ctx_.persisted.language);
  ctx_.texts.ApplyLanguage(language.value_or(LanguageId::English), ctx_.persisted.settings);
  ctx_.controller.RelabelMainWindow();
  ctx_.controller.ShowPage(0);
  ctx_.window.selectedTab = 0;

  MainWindowState& w = ctx_.window;
  w.clearErrorsEnabled = false;
  w.connectEnabled = false;
  w.saveAsEnabled = false;
  w.printEnabled = false;
  w.graphEnabled = false;

  // A second instance never touches the module; it can only replay files.
  if (!lock_.TryAcquire()) {
    ctx_.session.offlineMode = true;
  }

  ctx_.StartPageTimers();
  ctx_.controller.StartTimer();
}

bool MainWindow::IsEnabled(MainControl control) const {
  const MainWindowState& w = ctx_.window;
  switch (control) {
    case MainControl::Connect:
      return w.connectEnabled;
    case MainControl::ClearErrors:
      return w.clearErrorsEnabled;
    case MainControl::Settings:
      return w.settingsEnabled;
    case MainControl::Open:
      return w.openEnabled && commands.open;
    case MainControl::SaveAs:
      return w.saveAsEnabled && commands.saveAs;
    case MainControl::Graph:
      return w.graphEnabled && commands.graph;
    case MainControl::Print:
      return w.printEnabled && commands.print;
    case MainControl::StepBack:
      return w.stepBackEnabled && commands.stepBack;
    case MainControl::StepForward:
      return w.stepForwardEnabled && commands.stepForward;
    case MainControl::Slider:
      return (w.stepBackEnabled || w.stepForwardEnabled) && commands.sliderReleased;
  }
  return false;
}

void MainWindow::OpenPendingFile() {
  if (!pendingFile_.empty() && commands.openSessionFile) {
    commands.openSessionFile(pendingFile_);
  }
  pendingFile_.clear();
}

void MainWindow::ConnectCommand() {
  // The tick reads the selected tab only every 50 ms; Connect goes to the ECU of the tab the user
  // sees selected, even when the click comes sooner.
  ctx_.session.selectedTab = static_cast<std::uint16_t>(ctx_.window.selectedTab);
  ctx_.controller.ConnectCommand();
}

void MainWindow::TabSelected(int index) {
  ctx_.controller.SelectTab(index);
}

void MainWindow::ClearErrorsCommand() {
  if (ctx_.session.ecuMode == ecu_mode::kNone) {
    return;
  }
  ctx_.controller.StopTimer();
  if (ctx_.ui.MessageBox(ctx_.texts.Text(TX_CLEAR_CONFIRM), ctx_.texts.Text(TX_ATTENTION),
                         MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
    ClearErrors();
  }
  ctx_.controller.StartTimer();
}

void MainWindow::ClearErrors() {
  SessionState& s = ctx_.session;
  switch (s.ecuMode.load()) {
    case ecu_mode::kFiPolled:
    case ecu_mode::kAbs:
      // Slot 4 holds the connected ECU's clearDiagnosticInformation frame.
      if (!moduleCommands_.SendList({0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x00})) {
        s.moduleOpen = false;
        ctx_.controller.ResetSession();
        return;
      }
      ctx_.clock.SleepMs(kClearPauseMs);
      // Session start, identification and trouble codes again; a failure shows on a later write.
      moduleCommands_.SendList({0x02, 0x01, 0x05, 0x05, 0x05, 0x00, 0x00, 0x00});
      return;
    case ecu_mode::kFiItemList:
      s.ecuMode = ecu_mode::kItemListClearing;
      if (!moduleCommands_.ItemTable(1, {0xFA, 0xF1, 0x00})) {
        // A failed write ends the session like every other one does.
        s.moduleOpen = false;
        ctx_.controller.ResetSession();
        return;
      }
      s.ecuMode = ecu_mode::kFiItemList;
      ctx_.clock.SleepMs(kClearPauseMs);
      return;
    default:
      s.listedPage = PollingList::kNone;  // the page's list goes out again
      return;
  }
}

void MainWindow::InfoCommand() {
  ctx_.controller.StopTimer();
  {
    AboutWindow about(ctx_.texts, ctx_.scheduler, ctx_.ui);
    ctx_.ui.RunAbout(about);
  }
  ctx_.controller.StartTimer();
}

void MainWindow::ModelsCommand() {
  ctx_.controller.StopTimer();
  {
    ModelsWindow models(ctx_.texts, ctx_.ui, displayScale_);
    ctx_.ui.RunModels(models);
  }
  ctx_.controller.StartTimer();
}

void MainWindow::FaqCommand() {
  ctx_.controller.StopTimer();
  const bool german = ctx_.texts.CurrentLanguage() == LanguageId::German;
  const std::filesystem::path document =
      ctx_.persisted.installFolder / (german ? kFaqGerman : kFaqEnglish);
  // A missing document is not reported, and the desktop is not asked to complain about it.
  std::error_code ec;
  if (std::filesystem::is_regular_file(document, ec)) {
    ctx_.ui.OpenWithDesktop(document.string());
  }
  ctx_.controller.StartTimer();
}

void MainWindow::LogoCommand() {
  ctx_.controller.StopTimer();
  ctx_.ui.OpenWithDesktop(kMakerWebAddress);
  ctx_.controller.StartTimer();
}

void MainWindow::SettingsCommand() {
  // The main timer keeps running while the Settings window is open.
  PersistedState& p = ctx_.persisted;
  const UserSettings settingsBefore = p.settings;
  const std::uint16_t languageBefore = p.language;
  SettingsWindow settings(ctx_.texts, ctx_.scheduler, p);
  ctx_.ui.RunSettings(settings);
  if (!settings.Accepted()) {
    return;
  }
  p.settings = settings.WorkingSettings();
  p.language = settings.WorkingLanguage();
  p.highlightColor = settings.WorkingColour();
  if (!SaveSettingsIfChanged(ctx_.store, p, settingsBefore, languageBefore)) {
    return;
  }
  const auto language = LanguageFromValue(p.language);
  ctx_.texts.ApplyLanguage(language.value_or(LanguageId::English), p.settings);
  ctx_.controller.RelabelCaptions();
}

bool MainWindow::CloseRequest(bool askUnsaved) {
  if (ended_) {
    return true;
  }
  SessionState& s = ctx_.session;
  ctx_.controller.StopTimer();
  if (askUnsaved && ctx_.link.RecordingStarted() &&
      ctx_.ui.MessageBox(ctx_.texts.Text(TX_NOT_SAVED), ctx_.texts.Text(TX_ATTENTION),
                         MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
    ctx_.controller.StartTimer();
    return false;
  }
  // An actuator is never left running: a test whose stop is still owed gets it now.
  if (ActiveTestPage* tests = ctx_.ActiveTests(); tests != nullptr && s.moduleOpen) {
    tests->StopAbandonedTest();
  }
  if (s.moduleOpen && !moduleCommands_.Stop()) {
    // The module went away: the next close request goes on without it.
    s.moduleOpen = false;
    ctx_.controller.ResetSession();
    ctx_.controller.StartTimer();
    return false;
  }
  s.exitRequested = true;
  ctx_.StopPageTimers();
  ctx_.link.StopReader();
  ctx_.link.CloseModule();
  Run(commands.installerHandOver);
  SaveLanguage(ctx_.store, ctx_.persisted);
  lock_.Release();
  Run(commands.startUpdate);
  ended_ = true;
  return true;
}
