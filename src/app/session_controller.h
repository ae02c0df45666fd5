#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/module_commands.h"

class Clock;
class ModuleLink;
class Scheduler;
class TextTable;
class UiPort;
struct EcuProfile;
struct MainWindowState;
struct SessionState;

// What the controller calls out to: windows and files that other parts of the program own.
// A hook left empty is a part the program does not have (yet): the controller skips it.
struct SessionHooks {
  std::function<void()> openPendingFile;            // the file named on the command line
  std::function<void()> runSettings;                // the Settings window, on a first run
  std::function<void()> runUpdateCheck;             // the online update check, once per run
  std::function<void()> runFirmwareUpdate;          // the firmware-update window, modal
  std::function<bool()> isReplaying;                // a session file is open
  std::function<void()> replayTick;                 // one replay step
  std::function<std::string()> replayTime;          // the position text of the replay
  std::function<void()> resetLiveTexts;             // the pages' shared value texts back to "---"
  std::function<void()> reapplyCommonTexts;         // the language's common texts after a reset
  std::function<void()> closeTempRecording;         // before a new recording starts
  std::function<void(int&, int&, int&)> localTime;  // hour, minute, second for "Get_ID";
                                                    // empty: the computer's local time
};

// The main timer's session state machine: probing for the module, the handshake, supply polling,
// Connect and Disconnect, identification, trouble-code counting, lost links and the one reset
// every session ends with. GUI thread only.
class SessionController {
 public:
  static constexpr int kProbeTicks = 40;           // a probe on every 41st tick without module
  static constexpr int kPowerOkNeeded = 30;        // "Power OK" replies before Connect
  static constexpr int kAbsConnectLimitMs = 5000;  // ABS connection attempts give up after this
  static constexpr int kBootLoaderPauseMs = 3000;  // the module starts its application
  // The module polls a new list from its top within a round trip or two (about 100 ms each).
  static constexpr int kRoutineStopHoldMs = 300;
  static constexpr int kOpenDelayTicks = 20;  // the command-line file opens on this tick

  SessionController(SessionState& session, ModuleLink& link, Scheduler& scheduler, Clock& clock,
                    UiPort& ui, TextTable& texts, EcuProfile& profile, MainWindowState& window,
                    SessionHooks hooks = {});

  // Starts the main timer (id 490) with the current period.
  void StartTimer();
  void StopTimer();
  void OnTimerTick();
  void ConnectCommand();
  void ResetSession();
  void RebuildTabs();
  // The relabelling of the main window: captions, "---" fields, the idle tab set, page 0.
  void RelabelMainWindow();
  // The captions and tab labels of the active language; the fields keep their values.
  void RelabelCaptions();
  // A click on a tab of the tab control.
  void SelectTab(int index);
  // Shows a page and stamps its code into every report from now on.
  void ShowPage(std::uint16_t pageCode);
  // Sends the polling list of the shown page when the module does not hold it yet; false when
  // the write failed (the session has been reset).
  bool CheckPageList();

  // Filled in by whoever owns the parts the controller calls out to, also after construction.
  SessionHooks& Hooks() { return hooks_; }

  bool AbsConnectPending() const { return absConnectStartMs_ >= 0; }

 private:
  void RestartTimer();
  // The phases of a tick; each says whether the tick goes on.
  bool RunStartupChores();
  bool TrackModule();
  bool FoundBootLoader();
  void LookForModule();
  bool ModuleReady();
  bool SessionStep();
  bool TakePartNumber();
  bool ForwardPageRequest();
  void ReplayTick();
  void EndOfTick();
  void EndSessionWithError(const std::string& message);
  bool HandshakeStep();
  void FirmwareCheck();
  void PollSupply();
  void CountTroubleCodes();
  void LostModule();
  void ContinueAbsConnect();
  void FinishConnect();
  std::string Text(int id) const;
  bool Replaying() const { return hooks_.isReplaying && hooks_.isReplaying(); }

  SessionState& session_;
  ModuleLink& link_;
  ModuleCommands commands_;
  Scheduler& scheduler_;
  Clock& clock_;
  UiPort& ui_;
  TextTable& texts_;
  EcuProfile& profile_;
  MainWindowState& window_;
  SessionHooks hooks_;
  std::int64_t absConnectStartMs_ = -1;
  std::string shownReplayTime_;
};
