#include "app/session_controller.h"

#include "app/main_window_state.h"
#include "base/clock.h"
#include "base/scheduler.h"
#include "base/session_state.h"
#include "base/ui_port.h"
#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"

namespace {

constexpr std::uint16_t kListedLive = 0;
constexpr std::uint16_t kListedTroubleCodes = 1;
constexpr std::uint16_t kListedErrorTimes = 2;
constexpr std::uint16_t kListedActive = 3;
constexpr std::uint8_t kErrorCounterListId = 0x27;
constexpr std::uint8_t kAbsListAck = 7;  // the module's answer to a polling list

std::vector<std::uint8_t> Repeat(std::uint8_t slot, int times) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(times), slot);
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a,
                                 std::initializer_list<std::uint8_t> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int TabTextOf(std::uint16_t pageCode) {
  switch (pageCode) {
    case page::kAbs:
      return TX_TAB_ABS;
    case page::kDialog6:
    case page::kKds1Dtc:
      return TX_TAB_ERROR_CODES;
    case page::kErrorTimes:
      return TX_TAB_ERROR_TIMES;
    case page::kActive:
      return TX_TAB_ACTIVE_TESTS;
    default:
      return TX_TAB_ENGINE;
  }
}

}  // namespace

SessionController::SessionController(SessionState& session, ModuleLink& link, Scheduler& scheduler,
                                     Clock& clock, UiPort& ui, TextTable& texts,
                                     EcuProfile& profile, MainWindowState& window,
                                     SessionHooks hooks)
    : s_(session),
      link_(link),
      commands_(link),
      scheduler_(scheduler),
      clock_(clock),
      ui_(ui),
      texts_(texts),
      profile_(profile),
      window_(window),
      hooks_(std::move(hooks)) {
  if (!hooks_.localTime) {
    hooks_.localTime = LocalTimeOfDay;
  }
}

void SessionController::StartTimer() {
  scheduler_.StartTimer(timer_id::kMain, s_.timerPeriod, [this] { OnTimerTick(); });
}

void SessionController::StopTimer() {
  scheduler_.StopTimer(timer_id::kMain);
}

void SessionController::RestartTimer() {
  StartTimer();
}

std::string SessionController::Text(int id) const {
  return texts_.Text(static_cast<TextId>(id));
}

void SessionController::OnTimerTick() {
  // 1. The file named on the command line opens on the twentieth tick.
  if (s_.openDelay != 0) {
    ++s_.openDelay;
    if (s_.openDelay > 20) {
      s_.openDelay = 0;
      if (hooks_.openPendingFile) {
        hooks_.openPendingFile();
      }
    }
  }
  // 2. First run: the Settings window opens by itself (the timer keeps running).
  if (s_.settingsOnStart) {
    s_.settingsOnStart = false;
    if (hooks_.runSettings) {
      hooks_.runSettings();
    }
  }
  // 3. The online update check, once per run.
  if (s_.updateCheckPending) {
    if (hooks_.runUpdateCheck) {
      StopTimer();
      hooks_.runUpdateCheck();
      if (s_.exitRequested) {
        return;
      }
      RestartTimer();
    }
    s_.updateCheckPending = false;
  }
  // 4. Language changes. Only the captions change: blanking the fields here, as a full relabel
  // does, would leave the module's version and serial at "---" until it is plugged in again.
  if (texts_.IsRefreshPending(TextGroup::MainWindow)) {
    RelabelCaptions();
  }
  // A reader whose reads fail has lost the module, even when no write has failed yet (a session
  // that only listens would otherwise never notice).
  if (s_.moduleOpen && link_.readFailed) {
    LostModule();
  }
  // 5. Blank the hardware fields once after the module went away.
  if (!s_.moduleOpen) {
    if (s_.idleFieldsStale) {
      window_.hardwareId = Text(TX_NONE);
      window_.hardwareSn = Text(TX_NONE);
      s_.idleFieldsStale = false;
    }
    s_.handshakePending = true;
  } else {
    s_.idleFieldsStale = true;
  }
  // 6. Boot-loader probe. A second instance never touches the module.
  if (!s_.moduleOpen && !s_.offlineMode) {
    ++s_.probeCounter;
    if (s_.probeCounter > kProbeTicks) {
      s_.probeCounter = 0;
      link_.StopReader();  // the old reader must not read from handles the open replaces
      if (link_.OpenModule(kModuleVendorId, kBootLoaderProductId)) {
        StopTimer();
        if (hooks_.runFirmwareUpdate) {
          hooks_.runFirmwareUpdate();
        }
        clock_.SleepMs(kBootLoaderPauseMs);
        s_.moduleOpen = false;
        s_.handshakePending = true;
        RestartTimer();
        return;
      }
    }
  }
  if (s_.moduleOpen) {
    s_.probeCounter = 0;
  }
  // 7. Settings only between sessions; then every report reaches inputReport.
  window_.settingsEnabled = !Replaying() && !s_.ecuConnected;
  if (window_.settingsEnabled) {
    link_.reportPending = false;
  }
  // 8. Probe for the application firmware.
  if (Replaying()) {
    s_.moduleOpen = false;
  } else {
    window_.stepBackEnabled = false;
    window_.stepForwardEnabled = false;
    if (s_.offlineMode) {
      window_.hardwareSn = Text(TX_OFFLINE_MODE);
      window_.hardwareId = Text(TX_OFFLINE_MODE);
      return;
    }
    if (!s_.moduleOpen) {
      if (s_.probeCounter == 0) {
        link_.StopReader();
        link_.Device().singleHandleMode = false;
        s_.moduleOpen = link_.OpenModule(kModuleVendorId, kModuleProductId);
      }
      link_.readerStop = false;
      link_.Device().singleHandleMode = false;
      s_.handshakeStep = 0;
      if (s_.moduleOpen) {
        link_.StartReader();
      }
      goto replay_time;
    }
  }
  // 9. Graph.
  if (s_.ecuMode != ecu_mode::kAbs) {
    window_.graphEnabled = s_.ecuConnected || Replaying();
  }
  // 10. The link was lost during a session.
  if (!Replaying() && s_.ecuConnected && !s_.moduleOpen) {
    ResetSession();
  }
  // 11.
  if (!s_.moduleOpen) {
    window_.connectEnabled = false;
    goto tail;
  }
  // 12. Handshake, one step per tick.
  if (s_.handshakePending) {
    if (s_.handshakeStep < 6) {
      HandshakeStep();
      return;
    }
    s_.handshakePending = false;
  }
  // An ABS connection being attempted over ticks.
  if (AbsConnectPending()) {
    ContinueAbsConnect();
    return;
  }
  // 13. Supply while no session runs.
  s_.selectedTab = static_cast<std::uint16_t>(window_.selectedTab);
  if (!s_.ecuConnected) {
    if (s_.selectedTab <= 1) {
      PollSupply();
      window_.connectEnabled = s_.powerOk;
    } else {
      window_.connectEnabled = false;
    }
    goto tail;
  }
  // 14. Session bookkeeping.
  {
    if (s_.lastMode != s_.ecuMode) {
      RebuildTabs();
    }
    if (s_.ecuMode == ecu_mode::kFiPolled && !CheckPageList()) {
      return;
    }
    if (s_.ecuMode == ecu_mode::kFiItemList) {
      s_.listedPage = s_.currentPage;
    }
    window_.openEnabled = false;

    if (link_.LastRawHolds("Disconnected")) {
      StopTimer();
      ResetSession();
      ui_.MessageBox(Text(TX_COMM_ERROR), Text(TX_ERROR), MsgButtons::Ok, MsgIcon::Error);
      RestartTimer();
    }
    if (link_.LastRawHolds("Connect Error")) {
      const std::string message = Text(TX_COMM_FAILED) + " " +
                                  Text(s_.ecuMode == ecu_mode::kAbs ? TX_TO_ABS_ECU : TX_TO_FI_ECU);
      StopTimer();
      ResetSession();
      ui_.MessageBox(message, Text(TX_ERROR), MsgButtons::Ok, MsgIcon::Error);
      s_.ecuConnected = false;
      RestartTimer();
    }

    window_.clearErrorsEnabled = s_.dtcCount != 0;
    if (s_.dtcCount != s_.shownDtcCount) {
      window_.errorCount = std::to_string(s_.dtcCount);
      s_.shownDtcCount = s_.dtcCount;
    }
    if (s_.ecuMode == ecu_mode::kFiItemList && !profile_.profileCode.empty() &&
        window_.ecuId != profile_.itemPartNumber) {
      window_.ecuId = profile_.itemPartNumber;
    }

    const HidReport input = link_.InputReport();
    if (const auto partNumber = IdentificationPartNumber(input)) {
      window_.ecuId = *partNumber;
      if (s_.ecuMode != ecu_mode::kAbs) {
        if (IdentifyEcu(profile_, *partNumber) == IdentifyResult::Unsupported) {
          StopTimer();
          ui_.MessageBox(UnsupportedEcuMessage(Text(TX_ECU_UNSUPPORTED), *partNumber),
                         Text(TX_ATTENTION), MsgButtons::Ok, MsgIcon::Warning);
          if (s_.ecuConnected) {
            ConnectCommand();  // disconnect
          }
          RestartTimer();
          return;
        }
        if (!commands_.SendList({0x05, 0x01, 0x17, 0x17, 0x17, 0x17, 0x17, 0x00})) {
          LostModule();
          return;
        }
      }
    }

    if (s_.requestPending && s_.ecuMode == ecu_mode::kFiPolled) {
      bool sent = true;
      bool asked = true;
      if ((s_.listedPage == kListedLive && s_.currentPage == page::kDialog1) ||
          (s_.listedPage == kListedErrorTimes && s_.currentPage == page::kErrorTimes)) {
        s_.requestPending = false;
        sent = commands_.RequestLocalIdentifier(static_cast<std::uint8_t>(s_.requestLocalId));
      } else if (s_.listedPage == kListedTroubleCodes && s_.currentPage == page::kDialog6) {
        s_.requestPending = false;
        sent = commands_.RequestFreezeFrame(static_cast<std::uint8_t>(s_.freezeFrameNumber),
                                            static_cast<std::uint8_t>(s_.freezeRecordId));
      } else if (s_.listedPage == kListedActive && s_.currentPage == page::kActive) {
        s_.requestPending = false;
        sent = commands_.StartRoutine(static_cast<std::uint8_t>(s_.requestLocalId));
      } else {
        asked = false;
      }
      if (asked && !sent) {
        LostModule();
        return;
      }
    }
  }

tail:
  CountTroubleCodes();
  if (s_.dtcCount != 0 && !Replaying() && s_.autoDtcPageArmed) {
    s_.autoDtcPageArmed = false;
    if (s_.ecuMode != ecu_mode::kAbs && s_.ecuMode != ecu_mode::kFiItemList) {
      ShowPage(page::kDialog6);
      if (!CheckPageList()) {
        return;
      }
      window_.selectedTab = 1;
    }
  }
  if (Replaying() && hooks_.replayTick) {
    hooks_.replayTick();
  }

replay_time:
  if (Replaying() && hooks_.replayTime) {
    const std::string position = hooks_.replayTime();
    if (position != shownReplayTime_) {
      window_.timeText = position;
      shownReplayTime_ = position;
    }
  }
}

bool SessionController::HandshakeStep() {
  bool ok = true;
  switch (s_.handshakeStep) {
    case 0:
      ok = commands_.StopCommunicationNoFrame();
      s_.handshakeStep = 1;
      break;
    case 1:
      ok = commands_.Stop();
      s_.handshakeStep = 2;
      break;
    case 2: {
      int hour = 0, minute = 0, second = 0;
      hooks_.localTime(hour, minute, second);
      ok = commands_.GetId(hour, minute, second);
      if (link_.LastRawHolds("ID")) {
        clock_.SleepMs(2);
        const HidReport reply = link_.LastRawReport();
        s_.hardwareId.assign(reply.begin() + 3, reply.begin() + 6);
        window_.hardwareId = s_.hardwareId;
        link_.SetRecordingHeader(s_.hardwareId, s_.hardwareSerial);
        s_.handshakeStep = 3;
      }
      break;
    }
    case 3:
      ok = commands_.GetSerial();
      if (link_.LastRawHolds("SN")) {
        const HidReport reply = link_.LastRawReport();
        s_.hardwareSerial.assign(reply.begin() + 3, reply.begin() + 9);
        window_.hardwareSn = s_.hardwareSerial;
        link_.SetRecordingHeader(s_.hardwareId, s_.hardwareSerial);
        s_.handshakeStep = 4;
      }
      break;
    case 4:
      ok = commands_.GetType();
      if (link_.LastRawHolds("Tp")) {
        s_.handshakeStep = 5;
      }
      break;
    case 5:
      FirmwareCheck();
      return true;
    default:
      break;
  }
  if (!ok) {
    s_.moduleOpen = false;
  }
  return ok;
}

void SessionController::FirmwareCheck() {
  if (!s_.firmwareOfferArmed || s_.hardwareId == "200") {
    s_.handshakeStep = 6;
    return;
  }
  StopTimer();
  s_.firmwareOfferArmed = false;
  if (ui_.MessageBox(Text(TX_FW_MUST_UPDATE), Text(TX_ATTENTION), MsgButtons::YesNo,
                     MsgIcon::Question) == MsgAnswer::Yes) {
    if (!commands_.BootUpload()) {
      s_.moduleOpen = false;
      ResetSession();
    } else {
      s_.hardwareId.clear();
      window_.hardwareId = Text(TX_NONE);
      s_.firmwareOfferArmed = true;
      if (hooks_.runFirmwareUpdate) {
        hooks_.runFirmwareUpdate();
      }
      s_.moduleOpen = false;
      s_.handshakePending = true;
      s_.handshakeStep = 0;
    }
  }
  RestartTimer();
}

void SessionController::PollSupply() {
  if (!commands_.Power()) {
    s_.moduleOpen = false;
    s_.powerOk = false;
    s_.powerOkCount = 0;
    return;
  }
  if (link_.LastRawHolds("Power OK")) {
    if (!s_.powerOk && ++s_.powerOkCount >= kPowerOkNeeded) {
      s_.powerOk = true;
    }
  } else if (link_.LastRawHolds("No Power")) {
    s_.powerOk = false;
    s_.powerOkCount = 0;
  }
}

void SessionController::CountTroubleCodes() {
  const HidReport input = link_.InputReport();
  if ((input[3] == kFiEcuAddress && input[5] == 0x53) ||
      (input[3] == kAbsEcuAddress && input[5] == 0x58)) {
    s_.dtcCount = input[6];
  }
}

bool SessionController::CheckPageList() {
  if (s_.ecuMode != ecu_mode::kFiPolled) {
    return true;
  }
  std::vector<std::uint8_t> list;
  std::uint16_t listed = s_.listedPage;
  switch (s_.currentPage.load()) {
    case page::kDialog1:
      listed = kListedLive;
      list = Concat(Repeat(0x17, 20), {0x05, 0x00, 0x00});
      break;
    case page::kDialog6:
      listed = kListedTroubleCodes;
      list = Concat({0x05, 0x14, 0x15, 0x16},
                    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00});
      break;
    case page::kErrorTimes:
      listed = kListedErrorTimes;
      list = Concat(Repeat(0x17, 5), {0x05, 0x00, 0x00});
      break;
    case page::kActive:
      listed = kListedActive;
      list = {0x03, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
      break;
    default:
      return true;
  }
  if (s_.listedPage == listed) {
    return true;
  }
  if (!commands_.SendList(list)) {
    LostModule();
    return false;
  }
  s_.listedPage = listed;
  if (listed == kListedTroubleCodes) {
    s_.freezeFrameNumber = 1;
    s_.freezeRecordId = 4;
    s_.requestPending = true;
  } else if (listed == kListedErrorTimes) {
    s_.requestLocalId = kErrorCounterListId;
    s_.requestPending = true;
  }
  return true;
}

void SessionController::LostModule() {
  s_.moduleOpen = false;
  ResetSession();
}

void SessionController::ConnectCommand() {
  s_.shownDtcCount = 255;
  link_.outputReport[0] = 0;
  if (s_.ecuConnected || AbsConnectPending()) {
    absConnectStartMs_ = -1;
    if (!commands_.Stop()) {
      LostModule();
      return;
    }
    ResetSession();
    window_.printEnabled = false;
    return;
  }
  if (link_.recordingStarted) {
    if (ui_.MessageBox(Text(TX_NOT_SAVED), Text(TX_ATTENTION), MsgButtons::YesNo,
                       MsgIcon::Question) != MsgAnswer::Yes) {
      return;
    }
    link_.recordingStarted = false;
    link_.recordCount = 0;
    link_.CloseTempRecording();
    if (hooks_.closeTempRecording) {
      hooks_.closeTempRecording();
    }
  }
  window_.saveAsEnabled = false;
  if (s_.selectedTab == 0) {
    if (!commands_.RunFiScript()) {
      LostModule();
      return;
    }
    s_.ecuConnected = true;
    s_.ecuMode = ecu_mode::kFiPolled;
    s_.listedPage = 0;
    ShowPage(page::kDialog1);
    profile_.profileCode.clear();
    FinishConnect();
  } else if (s_.selectedTab == 1) {
    // The ABS ECU is asked again and again until the module accepts the list; that runs over
    // the following ticks, so the window stays responsive, and gives up after a few seconds.
    if (!commands_.RunAbsScript()) {
      LostModule();
      return;
    }
    absConnectStartMs_ = clock_.NowMs();
    window_.connectEnabled = false;
  }
}

void SessionController::ContinueAbsConnect() {
  const HidReport raw = link_.LastRawReport();
  if (!link_.LastRawHolds("TMR Error") && raw[1] == kAbsListAck) {
    absConnectStartMs_ = -1;
    if (!commands_.Start()) {
      LostModule();
      return;
    }
    s_.ecuConnected = true;
    s_.ecuMode = ecu_mode::kAbs;
    s_.listedPage = 0;
    FinishConnect();
    return;
  }
  if (clock_.NowMs() - absConnectStartMs_ >= kAbsConnectLimitMs) {
    absConnectStartMs_ = -1;
    StopTimer();
    ResetSession();
    ui_.MessageBox(Text(TX_COMM_FAILED) + " " + Text(TX_TO_ABS_ECU), Text(TX_ERROR), MsgButtons::Ok,
                   MsgIcon::Error);
    RestartTimer();
    return;
  }
  if (!commands_.RunAbsScript()) {
    absConnectStartMs_ = -1;
    LostModule();
  }
}

void SessionController::FinishConnect() {
  window_.connectText = Text(TX_DISCONNECT);
  window_.connectEnabled = true;
  window_.printEnabled = true;
}

void SessionController::ResetSession() {
  link_.ClearInputReport();
  window_.openEnabled = true;
  window_.clearErrorsEnabled = false;
  window_.saveAsEnabled = link_.recordCount > 10;
  window_.connectEnabled = false;

  absConnectStartMs_ = -1;
  profile_.profileCode.clear();
  s_.powerOk = false;
  s_.powerOkCount = 0;
  s_.ecuConnected = false;
  s_.ecuMode = ecu_mode::kNone;
  s_.dtcCount = 0;
  s_.lastMode = 0;
  s_.handshakeStep = 0;
  s_.listedPage = page::kNone;
  s_.handshakePending = true;
  s_.autoDtcPageArmed = true;

  if (hooks_.reapplyCommonTexts) {
    hooks_.reapplyCommonTexts();
  }
  RelabelMainWindow();
}

void SessionController::RebuildTabs() {
  s_.lastMode = s_.ecuMode;
  auto tab = [this](int text, std::uint16_t code) {
    return MainWindowState::Tab{Text(text), code};
  };
  std::uint16_t shown = page::kDialog1;
  switch (s_.ecuMode.load()) {
    case ecu_mode::kNone:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kDialog1), tab(TX_TAB_ABS, page::kAbs),
                      tab(TX_TAB_ERROR_CODES, page::kDialog6),
                      tab(TX_TAB_ERROR_TIMES, page::kErrorTimes),
                      tab(TX_TAB_ACTIVE_TESTS, page::kActive)};
      break;
    case ecu_mode::kFiPolled:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kDialog1), tab(TX_TAB_ERROR_CODES, page::kDialog6),
                      tab(TX_TAB_ERROR_TIMES, page::kErrorTimes),
                      tab(TX_TAB_ACTIVE_TESTS, page::kActive)};
      break;
    case ecu_mode::kFiItemList:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kKds1), tab(TX_TAB_ERROR_CODES, page::kKds1Dtc)};
      shown = page::kKds1;
      s_.listedPage = page::kKds1;
      break;
    case ecu_mode::kAbs:
      window_.tabs = {tab(TX_TAB_ABS, page::kAbs)};
      shown = page::kAbs;
      break;
    default:
      return;  // a clear command in flight: keep the tabs
  }
  ShowPage(shown);
  window_.selectedTab = 0;
}

void SessionController::RelabelCaptions() {
  texts_.MarkRefreshed(TextGroup::MainWindow);
  window_.title = Text(TX_TITLE);
  window_.clearErrorsText = Text(TX_CLEAR_ERRORS);
  window_.connectText = Text(s_.ecuConnected ? TX_DISCONNECT : TX_CONNECT);
  window_.saveAsText = Text(TX_SAVE_AS);
  window_.openText = Text(TX_OPEN);
  window_.settingsText = Text(TX_SETTINGS);
  window_.graphText = Text(TX_GRAPH_VIEW);
  window_.printText = Text(TX_PRINT);
  window_.modelsText = Text(TX_MODELS);
  window_.faqText = Text(TX_FAQ);
  window_.infoText = Text(TX_ABOUT);
  window_.errorCountLabel = Text(TX_ERROR_COUNT);
  window_.hardwareIdLabel = Text(TX_HARDWARE_ID);
  window_.hardwareSnLabel = Text(TX_HARDWARE_SN);
  window_.ecuIdLabel = Text(TX_ECU_ID);
  for (MainWindowState::Tab& tab : window_.tabs) {
    tab.label = Text(TabTextOf(tab.page));
  }
}

void SessionController::RelabelMainWindow() {
  RelabelCaptions();
  window_.errorCount = Text(TX_NONE);
  window_.hardwareId = Text(TX_NONE);
  window_.hardwareSn = Text(TX_NONE);
  window_.ecuId = Text(TX_NONE);
  window_.timeText = Text(TX_TIME) + "0.00 " + Text(TX_SEC);
  window_.totalTimeText = "0.00";

  const std::uint16_t mode = s_.ecuMode;
  s_.ecuMode = ecu_mode::kNone;
  RebuildTabs();  // the idle set
  s_.ecuMode = mode;
  s_.lastMode = 0;
  if (hooks_.resetLiveTexts) {
    hooks_.resetLiveTexts();
  }
}

void SessionController::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(window_.tabs.size())) {
    return;
  }
  window_.selectedTab = index;
  ShowPage(window_.tabs[static_cast<std::size_t>(index)].page);
}

void SessionController::ShowPage(std::uint16_t pageCode) {
  s_.currentPage = pageCode;
  window_.shownPage = pageCode;
}
