#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/placeholder_page.h"
#include "app/session_controller.h"
#include "base/live_values.h"
#include "base/session_state.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "ecu/ecu_profile.h"
#include "ecu/item_list_live_page.h"
#include "ecu/polled_live_page.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "sim/built_in_scenarios.h"
#include "sim/sim_module.h"
#include "support/scripted_ui.h"

// The program's session machinery against the virtual vehicle on a virtual clock: the real
// controller, link, reader (inline) and recorder, the live page and the item-list page's
// identification, stand-ins for the pages not built yet, the sim module at K-line pace.
struct VirtualRig {
  explicit VirtualRig(const std::string& scenario = "polled") : VirtualRig(BuiltIn(scenario)) {}

  explicit VirtualRig(SimScenario scenario, SimPacing pacing = SimPacing())
      : sim(std::make_unique<SimModule>(std::move(scenario), pacing, &clock)),
        link(*sim, ui, session, clock),
        controller(session, link, scheduler, clock, ui, texts, profile, window, Hooks()) {
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    link.UseInlineReader();
    clock.SetAfterEventHook([this] { link.PumpReader(); });
    controller.RelabelMainWindow();
    controller.StartTimer();
    for (Page* each : Pages()) {
      scheduler.StartTimer(each->TimerId(), 10, [each] { each->Tick(); });
    }
  }

  std::vector<Page*> Pages() {
    std::vector<Page*> all{&polledLive, &itemListLive};
    for (auto& stand : standIns) {
      all.push_back(&stand);
    }
    return all;
  }

  static SimScenario BuiltIn(const std::string& name) {
    std::string error;
    auto scenario = BuiltInScenarios::Resolve(name, error);
    EXPECT_TRUE(scenario.has_value()) << error;
    return scenario.value_or(SimScenario{});
  }

  SessionHooks Hooks() {
    SessionHooks hooks;
    hooks.resetLiveTexts = [this] { live.Reset(); };
    hooks.localTime = [](int& h, int& m, int& s) { h = 12, m = 34, s = 56; };
    hooks.runFirmwareUpdate = [this] { ++firmwareUpdates; };
    return hooks;
  }

  // Main-timer ticks of 50 ms.
  void Ticks(int n) { clock.AdvanceBy(static_cast<std::int64_t>(n) * session.timerPeriod); }

  // Runs until the module is found, identified and the supply has been seen 30 times.
  void UntilReady() {
    for (int i = 0; i < 400 && !window.connectEnabled; ++i) {
      Ticks(1);
    }
    ASSERT_TRUE(window.connectEnabled) << "module never became ready";
  }

  void Connect(int tab = 0) {
    controller.SelectTab(tab);
    Ticks(1);
    controller.ConnectCommand();
  }

  // Output reports the program wrote since the last call, as their command text.
  std::vector<HidReport> TakeWrites() {
    auto all = sim->ReceivedReports();
    std::vector<HidReport> fresh(all.begin() + static_cast<long>(seen), all.end());
    seen = all.size();
    return fresh;
  }

  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  SessionState session;
  PersistedState settings;
  TextTable texts;
  EcuProfile profile;
  MainWindowState window;
  std::unique_ptr<SimModule> sim;
  ModuleLink link;
  SessionController controller;
  LiveValues live;
  GraphValues graph;
  PolledLivePage polledLive{session, link, texts, profile, settings, live, graph};
  ItemListLivePage itemListLive{session, link, profile};
  std::array<PlaceholderPage, 5> standIns{
      PlaceholderPage(page::kAbs, timer_id::kAbs, session, link),
      PlaceholderPage(page::kFreezeFrames, timer_id::kFreezeFrames, session, link),
      PlaceholderPage(page::kErrorCounters, timer_id::kErrorCounters, session, link),
      PlaceholderPage(page::kActiveTests, timer_id::kActiveTests, session, link),
      PlaceholderPage(page::kItemListCodes, timer_id::kItemListCodes, session, link)};
  int firmwareUpdates = 0;
  std::size_t seen = 0;
};
