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

using slot::kEndOfList;
using slot::kFrameOrRoutine;
using slot::kPageRequest;
using slot::kTroubleCodes;

constexpr std::uint8_t kErrorCounterLocalId = 0x27;  // the counters' record
constexpr std::uint8_t kFirstFreezeFrame = 1;        // what the code page shows first
constexpr std::uint8_t kFreezeFrameRecord = 4;
constexpr std::uint8_t kAbsListAck = 7;         // the module's answer to a polling list
constexpr std::uint8_t kReadCodesReply = 0x53;  // readDiagnosticTroubleCodes, positive
constexpr std::uint8_t kReadCodesByStatusReply = 0x58;
constexpr char kCurrentFirmware[] = "200";  // a module that needs no update

// A polling list written as runs of one slot: {kPageRequest, 20} is the slot twenty times over.
struct SlotRun {
  std::uint8_t slot;
  int times = 1;
};

std::vector<std::uint8_t> ListOf(std::initializer_list<SlotRun> runs) {
  std::vector<std::uint8_t> list;
  for (const SlotRun& run : runs) {
    list.insert(list.end(), static_cast<std::size_t>(run.times), run.slot);
  }
  return list;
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
  if (!RunStartupChores()) {
    return;
  }
  // Only the captions change: blanking the fields, as a full relabel does, would leave the
  // module's version and serial at "---" until it is plugged in again.
  if (texts_.IsRefreshPending(TextGroup::MainWindow)) {
    RelabelCaptions();
  }
  if (!TrackModule()) {
    return;
  }
  // Settings only between sessions; then every report reaches the input report.
  window_.settingsEnabled = !Replaying() && !session_.ecuConnected;
  if (window_.settingsEnabled) {
    link_.ConsumeReport();
  }
  if (Replaying()) {
    ReplayTick();
    return;
  }
  window_.stepBackEnabled = false;
  window_.stepForwardEnabled = false;
  if (session_.offlineMode) {
    window_.hardwareSn = Text(TX_OFFLINE_MODE);
    window_.hardwareId = Text(TX_OFFLINE_MODE);
    return;
  }
  if (!session_.moduleOpen) {
    LookForModule();
    return;
  }
  if (session_.ecuMode != ecu_mode::kAbs) {
    window_.graphEnabled = session_.ecuConnected;
  }
  if (!ModuleReady()) {
    return;
  }
  session_.selectedTab = static_cast<std::uint16_t>(window_.selectedTab);
  if (!session_.ecuConnected) {
    // Connect only on the two ECU tabs, and only once the supply has been seen long enough.
    if (session_.selectedTab <= 1) {
      PollSupply();
      window_.connectEnabled = session_.powerOk;
    } else {
      window_.connectEnabled = false;
    }
  } else if (!SessionStep() || !TakePartNumber() || !ForwardPageRequest()) {
    return;
  }
  EndOfTick();
}

bool SessionController::RunStartupChores() {
  // The file named on the command line opens on the twentieth tick, once the window is up.
  if (session_.openDelay != 0 && ++session_.openDelay > kOpenDelayTicks) {
    session_.openDelay = 0;
    if (hooks_.openPendingFile) {
      hooks_.openPendingFile();
    }
  }
  // First run: the Settings window opens by itself (the timer keeps running).
  if (session_.settingsOnStart) {
    session_.settingsOnStart = false;
    if (hooks_.runSettings) {
      hooks_.runSettings();
    }
  }
  // The online update check, once per run; it may end the program.
  if (session_.updateCheckPending) {
    if (hooks_.runUpdateCheck) {
      StopTimer();
      hooks_.runUpdateCheck();
      if (session_.exitRequested) {
        return false;
      }
      RestartTimer();
    }
    session_.updateCheckPending = false;
  }
  return true;
}

bool SessionController::TrackModule() {
  // A reader whose reads fail has lost the module, even when no write has failed yet (a session
  // that only listens would otherwise never notice).
  if (session_.moduleOpen && link_.ReadFailed()) {
    LostModule();
  }
  if (session_.moduleOpen) {
    session_.idleFieldsStale = true;
    session_.probeCounter = 0;
    return true;
  }
  if (session_.idleFieldsStale) {
    window_.hardwareId = Text(TX_NONE);
    window_.hardwareSn = Text(TX_NONE);
    session_.idleFieldsStale = false;
  }
  session_.handshakePending = true;
  // A second instance never touches the module.
  if (!session_.offlineMode && ++session_.probeCounter > kProbeTicks) {
    session_.probeCounter = 0;
    return !FoundBootLoader();
  }
  return true;
}

bool SessionController::FoundBootLoader() {
  link_.StopReader();  // the old reader must not read from handles the open replaces
  if (!link_.OpenModule(kModuleVendorId, kBootLoaderProductId)) {
    return false;
  }
  // A module left in its boot loader by a broken update: the firmware update finishes it, then
  // the module needs a moment to start its application before it is looked for again.
  StopTimer();
  if (hooks_.runFirmwareUpdate) {
    hooks_.runFirmwareUpdate();
  }
  clock_.SleepMs(kBootLoaderPauseMs);
  session_.moduleOpen = false;
  session_.handshakePending = true;
  RestartTimer();
  return true;
}

void SessionController::ReplayTick() {
  session_.moduleOpen = false;
  if (session_.ecuMode != ecu_mode::kAbs) {
    window_.graphEnabled = true;
  }
  window_.connectEnabled = false;
  EndOfTick();
}

void SessionController::LookForModule() {
  link_.Device().singleHandleMode = false;
  // The application firmware is looked for on the boot-loader probe's tick, after it.
  if (session_.probeCounter == 0) {
    link_.StopReader();
    session_.moduleOpen = link_.OpenModule(kModuleVendorId, kModuleProductId);
  }
  session_.handshakeStep = handshake::kStopFrame;
  if (session_.moduleOpen) {
    link_.StartReader();
  }
}

bool SessionController::ModuleReady() {
  if (session_.handshakePending) {
    if (session_.handshakeStep < handshake::kDone) {
      HandshakeStep();
      return false;
    }
    session_.handshakePending = false;
  }
  // An ABS connection is attempted over ticks.
  if (AbsConnectPending()) {
    ContinueAbsConnect();
    return false;
  }
  return true;
}

bool SessionController::SessionStep() {
  if (session_.lastMode != session_.ecuMode) {
    RebuildTabs();
  }
  if (session_.ecuMode == ecu_mode::kFiPolled && !CheckPageList()) {
    return false;
  }
  if (session_.ecuMode == ecu_mode::kFiItemList) {
    session_.listedPage = session_.currentPage == page::kItemListCodes ? PollingList::kItemListCodes
                                                                       : PollingList::kItemListLive;
  }
  window_.openEnabled = false;

  // The module's own word that the ECU stopped answering ends the session.
  if (link_.LastRawHolds("Disconnected")) {
    EndSessionWithError(Text(TX_COMM_ERROR));
    return false;
  }
  if (link_.LastRawHolds("Connect Error")) {
    EndSessionWithError(Text(TX_COMM_FAILED) + " " +
                        Text(session_.ecuMode == ecu_mode::kAbs ? TX_TO_ABS_ECU : TX_TO_FI_ECU));
    return false;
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
  return true;
}

void SessionController::EndSessionWithError(const std::string& message) {
  StopTimer();
  ResetSession();
  ui_.MessageBox(message, Text(TX_ERROR), MsgButtons::Ok, MsgIcon::Error);
  RestartTimer();
}

bool SessionController::TakePartNumber() {
  const auto partNumber = IdentificationPartNumber(link_.InputReport());
  if (!partNumber) {
    return true;
  }
  window_.ecuId = *partNumber;
  if (session_.ecuMode == ecu_mode::kAbs) {
    return true;
  }
  if (IdentifyEcu(profile_, *partNumber) == IdentifyResult::Unsupported) {
    StopTimer();
    ui_.MessageBox(UnsupportedEcuMessage(Text(TX_ECU_UNSUPPORTED), *partNumber), Text(TX_ATTENTION),
                   MsgButtons::Ok, MsgIcon::Warning);
    if (session_.ecuConnected) {
      ConnectCommand();  // disconnect
    }
    RestartTimer();
    return false;
  }
  // Identified: the codes, the part number again, and the page's request five times over, so
  // live data flows while the codes are still counted.
  if (!commands_.SendList(
          ListOf({{kTroubleCodes}, {slot::kIdentification}, {kPageRequest, 5}, {kEndOfList}}))) {
    LostModule();
    return false;
  }
  // That list asks for the part number again, so each answer brings it back. The live page reads
  // what it needs through it; any other page needs its own list again, which ends the round, and
  // the reply taken here must not send this list once more on the next tick.
  if (session_.ecuMode == ecu_mode::kFiPolled && session_.currentPage != page::kPolledLive) {
    session_.listedPage = PollingList::kNone;
    link_.ClearInputReport();
  }
  return true;
}

bool SessionController::ForwardPageRequest() {
  if (!session_.requestPending || session_.ecuMode != ecu_mode::kFiPolled) {
    return true;
  }
  // A page's request goes out only while the module polls that page's list: the slot it
  // reprograms is in no other list.
  const auto listedFor = [this](PollingList list, std::uint16_t pageCode) {
    return session_.listedPage == list && session_.currentPage == pageCode;
  };
  bool sent = true;
  if (listedFor(PollingList::kLive, page::kPolledLive) ||
      listedFor(PollingList::kErrorCounters, page::kErrorCounters)) {
    session_.requestPending = false;
    sent = commands_.RequestLocalIdentifier(static_cast<std::uint8_t>(session_.requestLocalId));
  } else if (listedFor(PollingList::kFreezeFrames, page::kFreezeFrames)) {
    session_.requestPending = false;
    sent = commands_.RequestFreezeFrame(static_cast<std::uint8_t>(session_.freezeFrameNumber),
                                        static_cast<std::uint8_t>(session_.freezeRecordId));
  } else if (listedFor(PollingList::kActiveTests, page::kActiveTests)) {
    session_.requestPending = false;
    sent = commands_.StartRoutine(static_cast<std::uint8_t>(session_.requestLocalId));
  }
  if (!sent) {
    LostModule();
    return false;
  }
  return true;
}

void SessionController::EndOfTick() {
  CountTroubleCodes();
  // Codes found after Connect: the identifier-polled family shows its code page by itself, once
  // per session.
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
    case handshake::kStopFrame:
      ok = commands_.StopCommunicationNoFrame();
      session_.handshakeStep = handshake::kStop;
      break;
    case handshake::kStop:
      ok = commands_.Stop();
      session_.handshakeStep = handshake::kGetId;
      break;
    case handshake::kGetId: {
      int hour = 0, minute = 0, second = 0;
      (hooks_.localTime ? hooks_.localTime : LocalTimeOfDay)(hour, minute, second);
      ok = commands_.GetId(hour, minute, second);
      if (link_.LastRawHolds("ID")) {
        clock_.SleepMs(2);
        const HidReport reply = link_.LastRawReport();
        session_.hardwareId.assign(reply.begin() + 3, reply.begin() + 6);
        window_.hardwareId = session_.hardwareId;
        link_.SetRecordingHeader(session_.hardwareId, session_.hardwareSerial);
        session_.handshakeStep = handshake::kGetSerial;
      }
      break;
    }
    case handshake::kGetSerial:
      ok = commands_.GetSerial();
      if (link_.LastRawHolds("SN")) {
        const HidReport reply = link_.LastRawReport();
        session_.hardwareSerial.assign(reply.begin() + 3, reply.begin() + 9);
        window_.hardwareSn = session_.hardwareSerial;
        link_.SetRecordingHeader(session_.hardwareId, session_.hardwareSerial);
        session_.handshakeStep = handshake::kGetType;
      }
      break;
    case handshake::kGetType:
      ok = commands_.GetType();
      if (link_.LastRawHolds("Tp")) {
        session_.handshakeStep = handshake::kFirmwareCheck;
      }
      break;
    case handshake::kFirmwareCheck:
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
  if (!session_.firmwareOfferArmed || session_.hardwareId == kCurrentFirmware) {
    session_.handshakeStep = handshake::kDone;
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
      session_.handshakeStep = handshake::kStopFrame;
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
  if ((input[3] == kFiEcuAddress && input[5] == kReadCodesReply) ||
      (input[3] == kAbsEcuAddress && input[5] == kReadCodesByStatusReply)) {
    session_.dtcCount = input[6];
  }
}

bool SessionController::CheckPageList() {
  if (session_.ecuMode != ecu_mode::kFiPolled) {
    return true;
  }
  // Each page's list: its own request slot again and again so its replies come often, and the
  // trouble codes once a round so the count stays current.
  PollingList listed = PollingList::kNone;
  std::vector<std::uint8_t> list;
  switch (session_.currentPage.load()) {
    case page::kPolledLive:
      listed = PollingList::kLive;
      list = ListOf({{kPageRequest, 20}, {kTroubleCodes}, {kEndOfList, 2}});
      break;
    case page::kFreezeFrames:
      listed = PollingList::kFreezeFrames;
      list = ListOf({{kTroubleCodes},
                     {slot::kFirstFreezeFrame},
                     {slot::kFirstFreezeFrame + 1},
                     {slot::kFirstFreezeFrame + 2},
                     {kFrameOrRoutine, 9},
                     {kEndOfList, 3}});
      break;
    case page::kErrorCounters:
      listed = PollingList::kErrorCounters;
      list = ListOf({{kPageRequest, 5}, {kTroubleCodes}, {kEndOfList, 2}});
      break;
    case page::kActiveTests:
      listed = PollingList::kActiveTests;
      list = ListOf({{slot::kStopRoutine}, {kTroubleCodes, 2}, {kEndOfList, 5}});
      break;
    default:
      return true;
  }
  if (session_.listedPage == listed) {
    return true;
  }
  // A routine's stop just handed to the module goes out before any other list replaces it.
  if (session_.routineStopSentMs >= 0 &&
      clock_.NowMs() - session_.routineStopSentMs < kRoutineStopHoldMs) {
    return true;
  }
  if (!commands_.SendList(list)) {
    LostModule();
    return false;
  }
  session_.listedPage = listed;
  // The code page starts on the first freeze frame and the counter page on the counters' record;
  // the live page and the tests ask for what they need themselves.
  if (listed == PollingList::kFreezeFrames) {
    session_.freezeFrameNumber = kFirstFreezeFrame;
    session_.freezeRecordId = kFreezeFrameRecord;
    session_.requestPending = true;
  } else if (listed == PollingList::kErrorCounters) {
    session_.requestLocalId = kErrorCounterLocalId;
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
  session_.handshakeStep = handshake::kStopFrame;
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
