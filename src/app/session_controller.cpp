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
    case page::kFreezeFrames:
    case page::kItemListCodes:
      return TX_TAB_ERROR_CODES;
    case page::kErrorCounters:
      return TX_TAB_ERROR_TIMES;
    case page::kActiveTests:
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
    : session_(session),
      link_(link),
      commands_(link),
      scheduler_(scheduler),
      clock_(clock),
      ui_(ui),
      texts_(texts),
      profile_(profile),
      window_(window),
      hooks_(std::move(hooks)) {}

void SessionController::StartTimer() {
  scheduler_.StartTimer(timer_id::kMain, session_.timerPeriod, [this] { OnTimerTick(); });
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
  if (session_.openDelay != 0) {
    ++session_.openDelay;
    if (session_.openDelay > 20) {
      session_.openDelay = 0;
      if (hooks_.openPendingFile) {
        hooks_.openPendingFile();
      }
    }
  }
  // 2. First run: the Settings window opens by itself (the timer keeps running).
  if (session_.settingsOnStart) {
    session_.settingsOnStart = false;
    if (hooks_.runSettings) {
      hooks_.runSettings();
    }
  }
  // 3. The online update check, once per run.
  if (session_.updateCheckPending) {
    if (hooks_.runUpdateCheck) {
      StopTimer();
      hooks_.runUpdateCheck();
      if (session_.exitRequested) {
        return;
      }
      RestartTimer();
    }
    session_.updateCheckPending = false;
  }
  // 4. Language changes. Only the captions change: blanking the fields here, as a full relabel
  // does, would leave the module's version and serial at "---" until it is plugged in again.
  if (texts_.IsRefreshPending(TextGroup::MainWindow)) {
    RelabelCaptions();
  }
  // A reader whose reads fail has lost the module, even when no write has failed yet (a session
  // that only listens would otherwise never notice).
  if (session_.moduleOpen && link_.ReadFailed()) {
    LostModule();
  }
  // 5. Blank the hardware fields once after the module went away.
  if (!session_.moduleOpen) {
    if (session_.idleFieldsStale) {
      window_.hardwareId = Text(TX_NONE);
      window_.hardwareSn = Text(TX_NONE);
      session_.idleFieldsStale = false;
    }
    session_.handshakePending = true;
  } else {
    session_.idleFieldsStale = true;
  }
  // 6. Boot-loader probe. A second instance never touches the module.
  if (!session_.moduleOpen && !session_.offlineMode) {
    ++session_.probeCounter;
    if (session_.probeCounter > kProbeTicks) {
      session_.probeCounter = 0;
      link_.StopReader();  // the old reader must not read from handles the open replaces
      if (link_.OpenModule(kModuleVendorId, kBootLoaderProductId)) {
        StopTimer();
        if (hooks_.runFirmwareUpdate) {
          hooks_.runFirmwareUpdate();
        }
        clock_.SleepMs(kBootLoaderPauseMs);
        session_.moduleOpen = false;
        session_.handshakePending = true;
        RestartTimer();
        return;
      }
    }
  }
  if (session_.moduleOpen) {
    session_.probeCounter = 0;
  }
  // 7. Settings only between sessions; then every report reaches inputReport.
  window_.settingsEnabled = !Replaying() && !session_.ecuConnected;
  if (window_.settingsEnabled) {
    link_.ConsumeReport();
  }
  // 8. Probe for the application firmware.
  if (Replaying()) {
    session_.moduleOpen = false;
  } else {
    window_.stepBackEnabled = false;
    window_.stepForwardEnabled = false;
    if (session_.offlineMode) {
      window_.hardwareSn = Text(TX_OFFLINE_MODE);
      window_.hardwareId = Text(TX_OFFLINE_MODE);
      return;
    }
    if (!session_.moduleOpen) {
      if (session_.probeCounter == 0) {
        link_.StopReader();
        link_.Device().singleHandleMode = false;
        session_.moduleOpen = link_.OpenModule(kModuleVendorId, kModuleProductId);
      }
      link_.Device().singleHandleMode = false;
      session_.handshakeStep = 0;
      if (session_.moduleOpen) {
        link_.StartReader();
      }
      goto replay_time;
    }
  }
  // 9. Graph.
  if (session_.ecuMode != ecu_mode::kAbs) {
    window_.graphEnabled = session_.ecuConnected || Replaying();
  }
  // 10. The link was lost during a session.
  if (!Replaying() && session_.ecuConnected && !session_.moduleOpen) {
    ResetSession();
  }
  // 11.
  if (!session_.moduleOpen) {
    window_.connectEnabled = false;
    goto tail;
  }
  // 12. Handshake, one step per tick.
  if (session_.handshakePending) {
    if (session_.handshakeStep < 6) {
      HandshakeStep();
      return;
    }
    session_.handshakePending = false;
  }
  // An ABS connection being attempted over ticks.
  if (AbsConnectPending()) {
    ContinueAbsConnect();
    return;
  }
  // 13. Supply while no session runs.
  session_.selectedTab = static_cast<std::uint16_t>(window_.selectedTab);
  if (!session_.ecuConnected) {
    if (session_.selectedTab <= 1) {
      PollSupply();
      window_.connectEnabled = session_.powerOk;
    } else {
      window_.connectEnabled = false;
    }
    goto tail;
  }
  // 14. Session bookkeeping.
  {
    if (session_.lastMode != session_.ecuMode) {
      RebuildTabs();
    }
    if (session_.ecuMode == ecu_mode::kFiPolled && !CheckPageList()) {
      return;
    }
    if (session_.ecuMode == ecu_mode::kFiItemList) {
      session_.listedPage = session_.currentPage == page::kItemListCodes
                                ? PollingList::kItemListCodes
                                : PollingList::kItemListLive;
    }
    window_.openEnabled = false;

    if (link_.LastRawHolds("Disconnected")) {
      StopTimer();
      ResetSession();
      ui_.MessageBox(Text(TX_COMM_ERROR), Text(TX_ERROR), MsgButtons::Ok, MsgIcon::Error);
      RestartTimer();
    }
    if (link_.LastRawHolds("Connect Error")) {
      const std::string message =
          Text(TX_COMM_FAILED) + " " +
          Text(session_.ecuMode == ecu_mode::kAbs ? TX_TO_ABS_ECU : TX_TO_FI_ECU);
      StopTimer();
      ResetSession();
      ui_.MessageBox(message, Text(TX_ERROR), MsgButtons::Ok, MsgIcon::Error);
      session_.ecuConnected = false;
      RestartTimer();
    }

    window_.clearErrorsEnabled = session_.dtcCount != 0;
    if (session_.dtcCount != session_.shownDtcCount) {
      window_.errorCount = std::to_string(session_.dtcCount);
      session_.shownDtcCount = session_.dtcCount;
    }
    if (session_.ecuMode == ecu_mode::kFiItemList && !profile_.profileCode.empty() &&
        window_.ecuId != profile_.itemPartNumber) {
      window_.ecuId = profile_.itemPartNumber;
    }

    const HidReport input = link_.InputReport();
    if (const auto partNumber = IdentificationPartNumber(input)) {
      window_.ecuId = *partNumber;
      if (session_.ecuMode != ecu_mode::kAbs) {
        if (IdentifyEcu(profile_, *partNumber) == IdentifyResult::Unsupported) {
          StopTimer();
          ui_.MessageBox(UnsupportedEcuMessage(Text(TX_ECU_UNSUPPORTED), *partNumber),
                         Text(TX_ATTENTION), MsgButtons::Ok, MsgIcon::Warning);
          if (session_.ecuConnected) {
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

    if (session_.requestPending && session_.ecuMode == ecu_mode::kFiPolled) {
      bool sent = true;
      bool asked = true;
      if ((session_.listedPage == PollingList::kLive &&
           session_.currentPage == page::kPolledLive) ||
          (session_.listedPage == PollingList::kErrorCounters &&
           session_.currentPage == page::kErrorCounters)) {
        session_.requestPending = false;
        sent = commands_.RequestLocalIdentifier(static_cast<std::uint8_t>(session_.requestLocalId));
      } else if (session_.listedPage == PollingList::kFreezeFrames &&
                 session_.currentPage == page::kFreezeFrames) {
        session_.requestPending = false;
        sent = commands_.RequestFreezeFrame(static_cast<std::uint8_t>(session_.freezeFrameNumber),
                                            static_cast<std::uint8_t>(session_.freezeRecordId));
      } else if (session_.listedPage == PollingList::kActiveTests &&
                 session_.currentPage == page::kActiveTests) {
        session_.requestPending = false;
        sent = commands_.StartRoutine(static_cast<std::uint8_t>(session_.requestLocalId));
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
  if (session_.dtcCount != 0 && !Replaying() && session_.autoDtcPageArmed) {
    session_.autoDtcPageArmed = false;
    if (session_.ecuMode != ecu_mode::kAbs && session_.ecuMode != ecu_mode::kFiItemList) {
      ShowPage(page::kFreezeFrames);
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
  switch (session_.handshakeStep) {
    case 0:
      ok = commands_.StopCommunicationNoFrame();
      session_.handshakeStep = 1;
      break;
    case 1:
      ok = commands_.Stop();
      session_.handshakeStep = 2;
      break;
    case 2: {
      int hour = 0, minute = 0, second = 0;
      (hooks_.localTime ? hooks_.localTime : LocalTimeOfDay)(hour, minute, second);
      ok = commands_.GetId(hour, minute, second);
      if (link_.LastRawHolds("ID")) {
        clock_.SleepMs(2);
        const HidReport reply = link_.LastRawReport();
        session_.hardwareId.assign(reply.begin() + 3, reply.begin() + 6);
        window_.hardwareId = session_.hardwareId;
        link_.SetRecordingHeader(session_.hardwareId, session_.hardwareSerial);
        session_.handshakeStep = 3;
      }
      break;
    }
    case 3:
      ok = commands_.GetSerial();
      if (link_.LastRawHolds("SN")) {
        const HidReport reply = link_.LastRawReport();
        session_.hardwareSerial.assign(reply.begin() + 3, reply.begin() + 9);
        window_.hardwareSn = session_.hardwareSerial;
        link_.SetRecordingHeader(session_.hardwareId, session_.hardwareSerial);
        session_.handshakeStep = 4;
      }
      break;
    case 4:
      ok = commands_.GetType();
      if (link_.LastRawHolds("Tp")) {
        session_.handshakeStep = 5;
      }
      break;
    case 5:
      FirmwareCheck();
      return true;
    default:
      break;
  }
  if (!ok) {
    session_.moduleOpen = false;
  }
  return ok;
}

void SessionController::FirmwareCheck() {
  if (!session_.firmwareOfferArmed || session_.hardwareId == "200") {
    session_.handshakeStep = 6;
    return;
  }
  StopTimer();
  session_.firmwareOfferArmed = false;
  if (ui_.MessageBox(Text(TX_FW_MUST_UPDATE), Text(TX_ATTENTION), MsgButtons::YesNo,
                     MsgIcon::Question) == MsgAnswer::Yes) {
    if (!commands_.BootUpload()) {
      session_.moduleOpen = false;
      ResetSession();
    } else {
      session_.hardwareId.clear();
      window_.hardwareId = Text(TX_NONE);
      session_.firmwareOfferArmed = true;
      if (hooks_.runFirmwareUpdate) {
        hooks_.runFirmwareUpdate();
      }
      session_.moduleOpen = false;
      session_.handshakePending = true;
      session_.handshakeStep = 0;
    }
  }
  RestartTimer();
}

void SessionController::PollSupply() {
  if (!commands_.Power()) {
    session_.moduleOpen = false;
    session_.powerOk = false;
    session_.powerOkCount = 0;
    return;
  }
  if (link_.LastRawHolds("Power OK")) {
    if (!session_.powerOk && ++session_.powerOkCount >= kPowerOkNeeded) {
      session_.powerOk = true;
    }
  } else if (link_.LastRawHolds("No Power")) {
    session_.powerOk = false;
    session_.powerOkCount = 0;
  }
}

void SessionController::CountTroubleCodes() {
  const HidReport input = link_.InputReport();
  if ((input[3] == kFiEcuAddress && input[5] == 0x53) ||
      (input[3] == kAbsEcuAddress && input[5] == 0x58)) {
    session_.dtcCount = input[6];
  }
}

bool SessionController::CheckPageList() {
  if (session_.ecuMode != ecu_mode::kFiPolled) {
    return true;
  }
  std::vector<std::uint8_t> list;
  PollingList listed = session_.listedPage;
  switch (session_.currentPage.load()) {
    case page::kPolledLive:
      listed = PollingList::kLive;
      list = Concat(Repeat(0x17, 20), {0x05, 0x00, 0x00});
      break;
    case page::kFreezeFrames:
      listed = PollingList::kFreezeFrames;
      list = Concat({0x05, 0x14, 0x15, 0x16},
                    {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00});
      break;
    case page::kErrorCounters:
      listed = PollingList::kErrorCounters;
      list = Concat(Repeat(0x17, 5), {0x05, 0x00, 0x00});
      break;
    case page::kActiveTests:
      listed = PollingList::kActiveTests;
      list = {0x03, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
      break;
    default:
      return true;
  }
  if (session_.listedPage == listed) {
    return true;
  }
  if (!commands_.SendList(list)) {
    LostModule();
    return false;
  }
  session_.listedPage = listed;
  if (listed == PollingList::kFreezeFrames) {
    session_.freezeFrameNumber = 1;
    session_.freezeRecordId = 4;
    session_.requestPending = true;
  } else if (listed == PollingList::kErrorCounters) {
    session_.requestLocalId = kErrorCounterListId;
    session_.requestPending = true;
  }
  return true;
}

void SessionController::LostModule() {
  session_.moduleOpen = false;
  ResetSession();
}

void SessionController::ConnectCommand() {
  session_.shownDtcCount = 255;
  link_.outputReport[0] = 0;
  if (session_.ecuConnected || AbsConnectPending()) {
    absConnectStartMs_ = -1;
    if (!commands_.Stop()) {
      LostModule();
      return;
    }
    ResetSession();
    window_.printEnabled = false;
    return;
  }
  if (link_.RecordingStarted()) {
    if (ui_.MessageBox(Text(TX_NOT_SAVED), Text(TX_ATTENTION), MsgButtons::YesNo,
                       MsgIcon::Question) != MsgAnswer::Yes) {
      return;
    }
    link_.DiscardRecording();
    if (hooks_.closeTempRecording) {
      hooks_.closeTempRecording();
    }
  }
  window_.saveAsEnabled = false;
  if (session_.selectedTab == 0) {
    if (!commands_.RunFiScript()) {
      LostModule();
      return;
    }
    session_.ecuConnected = true;
    session_.ecuMode = ecu_mode::kFiPolled;
    session_.listedPage = PollingList::kLive;
    ShowPage(page::kPolledLive);
    profile_.profileCode.clear();
    FinishConnect();
  } else if (session_.selectedTab == 1) {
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
    session_.ecuConnected = true;
    session_.ecuMode = ecu_mode::kAbs;
    session_.listedPage = PollingList::kLive;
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
  window_.saveAsEnabled = link_.RecordCount() > 10;
  window_.connectEnabled = false;

  absConnectStartMs_ = -1;
  profile_.profileCode.clear();
  session_.powerOk = false;
  session_.powerOkCount = 0;
  session_.ecuConnected = false;
  session_.ecuMode = ecu_mode::kNone;
  session_.dtcCount = 0;
  session_.lastMode = 0;
  session_.handshakeStep = 0;
  session_.listedPage = PollingList::kNone;
  session_.handshakePending = true;
  session_.autoDtcPageArmed = true;

  if (hooks_.reapplyCommonTexts) {
    hooks_.reapplyCommonTexts();
  }
  RelabelMainWindow();
}

void SessionController::RebuildTabs() {
  session_.lastMode = session_.ecuMode;
  auto tab = [this](int text, std::uint16_t code) {
    return MainWindowState::Tab{Text(text), code};
  };
  std::uint16_t shown = page::kPolledLive;
  switch (session_.ecuMode.load()) {
    case ecu_mode::kNone:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kPolledLive), tab(TX_TAB_ABS, page::kAbs),
                      tab(TX_TAB_ERROR_CODES, page::kFreezeFrames),
                      tab(TX_TAB_ERROR_TIMES, page::kErrorCounters),
                      tab(TX_TAB_ACTIVE_TESTS, page::kActiveTests)};
      break;
    case ecu_mode::kFiPolled:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kPolledLive),
                      tab(TX_TAB_ERROR_CODES, page::kFreezeFrames),
                      tab(TX_TAB_ERROR_TIMES, page::kErrorCounters),
                      tab(TX_TAB_ACTIVE_TESTS, page::kActiveTests)};
      break;
    case ecu_mode::kFiItemList:
      window_.tabs = {tab(TX_TAB_ENGINE, page::kItemListLive),
                      tab(TX_TAB_ERROR_CODES, page::kItemListCodes)};
      shown = page::kItemListLive;
      session_.listedPage = PollingList::kItemListLive;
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
  window_.connectText = Text(session_.ecuConnected ? TX_DISCONNECT : TX_CONNECT);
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

  const std::uint16_t mode = session_.ecuMode;
  session_.ecuMode = ecu_mode::kNone;
  RebuildTabs();  // the idle set
  session_.ecuMode = mode;
  session_.lastMode = 0;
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
  session_.currentPage = pageCode;
  window_.shownPage = pageCode;
}
