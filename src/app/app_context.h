#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window_state.h"
#include "app/observed_scheduler.h"
#include "app/session_controller.h"
#include "base/live_values.h"
#include "base/session_state.h"
#include "ecu/ecu_profile.h"
#include "ecu/error_counter_page.h"
#include "ecu/page.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"

class AbsPage;
class ActiveTestPage;
class FreezeFramePage;
class ItemListCodesPage;
class ItemListLivePage;
class PolledLivePage;
class Clock;
class HidBackend;
class Logger;
class Scheduler;
class SettingsStore;
class UiPort;
class VirtualClock;

// What a context is built on: time, timers, the user, the HID bus, the settings store and the
// folders. The program hands it real ones; tests and the automation mode virtual ones.
struct AppEnvironment {
  Clock& clock;
  Scheduler& scheduler;
  UiPort& ui;
  HidBackend& hid;
  SettingsStore& store;
  std::filesystem::path workFolder;  // temporary recording and exports
  std::filesystem::path dataFolder;  // the installation folder when no "InstallDir" is stored
  Logger* logger = nullptr;
};

// Everything one running program holds, built and wired here and nowhere else: the session, ECU,
// main-window, text and settings state, the live values, the module link, the session controller
// and the seven pages. The program, the automation mode, the end-to-end rigs and the benchmark
// differ only in the environment they hand it and in how they start it (the main window's
// start-up, or StartWithoutMainWindow). No globals: a test builds as many as it likes.
class AppContext {
 public:
  static constexpr int kPageTimerMs = 10;
  static constexpr int kPageCount = 7;
  static constexpr char kTempRecordingName[] = "Vozurevi_Temp.KDT";

  explicit AppContext(const AppEnvironment& environment);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Puts a page's logic in place of the one for its code (a placeholder until then); its timer
  // runs from StartPageTimers on.
  void SetPage(std::unique_ptr<Page> page);
  Page& PageAt(std::uint16_t pageCode) { return *pages_.at(pageCode); }
  // The identifier-polled live page, for its view (null once another page took its place).
  PolledLivePage* PolledLive() { return polledLive_; }
  // The error counter page, for its view (null once another page took its place).
  ErrorCounterPage* ErrorCounters() { return errorCounters_; }
  // The identifier-polled family's trouble-code page, for its view (null once replaced).
  FreezeFramePage* FreezeFrames() { return freezeFrames_; }
  // The item-list family's live page, for its view (null once replaced).
  ItemListLivePage* ItemListLive() { return itemListLive_; }
  // The item-list family's trouble-code page, for its view (null once replaced).
  ItemListCodesPage* ItemListCodes() { return itemListCodes_; }
  // The ABS ECU's page, for its view (null once replaced).
  AbsPage* Abs() { return abs_; }
  // The identifier-polled family's active tests (null once replaced).
  ActiveTestPage* ActiveTests() { return activeTests_; }
  void StartPageTimers();
  void StopPageTimers();

  // On virtual time there is no reader thread: the reader runs inline after every event of the
  // clock, until the context ends. The clock must be the environment's.
  void RunReaderInline(VirtualClock& virtualClock);

  // Runs the session without the main window's start-up (no settings read, no instance lock):
  // the language's texts with the persisted unit settings, the main window's labels, the pages'
  // timers and the main timer. For rigs and benchmarks that drive the controller directly.
  void StartWithoutMainWindow(LanguageId language);

  // Called after every timer callback (the front end redraws).
  void SetAfterTimer(std::function<void()> listener) {
    observed_.afterCallback = std::move(listener);
  }

 private:
  ObservedScheduler observed_;

 public:
  Clock& clock;
  Scheduler& scheduler;  // every timer of the program goes through here
  UiPort& ui;
  SettingsStore& store;
  Logger* logger;
  const std::filesystem::path workFolder;
  const std::filesystem::path dataFolder;

  SessionState session;
  EcuProfile profile;
  MainWindowState window;
  TextTable texts;
  PersistedState persisted;
  LiveValues liveValues;
  GraphValues graphValues;
  CounterTexts counterTexts;
  ModuleLink link;
  SessionController controller;
  // What the controller calls out to (the controller's own); anyone may fill these in at any time.
  SessionHooks& hooks;

 private:
  void StartPageTimer(Page& page);

  std::array<std::unique_ptr<Page>, kPageCount> pages_;
  PolledLivePage* polledLive_ = nullptr;
  ErrorCounterPage* errorCounters_ = nullptr;
  FreezeFramePage* freezeFrames_ = nullptr;
  ItemListLivePage* itemListLive_ = nullptr;
  ItemListCodesPage* itemListCodes_ = nullptr;
  AbsPage* abs_ = nullptr;
  ActiveTestPage* activeTests_ = nullptr;
  bool pagesRunning_ = false;
  VirtualClock* inlineReaderClock_ = nullptr;
};
