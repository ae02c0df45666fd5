#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "ecu/polled_live_page.h"
#include "settings/settings_store_memory.h"
#include "sim/built_in_scenarios.h"
#include "sim/sim_module.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"

// The program's session machinery against the virtual vehicle on a virtual clock: the context as
// the program builds it (controller, link, reader inline, recorder, the live page, the item-list
// page's identification, the stand-ins for the pages not built yet), without the main window's
// start-up, and the sim module at K-line pace. English texts, default unit settings.
struct VirtualRig {
  explicit VirtualRig(const std::string& scenario = "polled") : VirtualRig(BuiltIn(scenario)) {}

  explicit VirtualRig(SimScenario scenario, SimPacing pacing = SimPacing())
      : sim(std::make_unique<SimModule>(std::move(scenario), pacing, &clock)) {
    ctx.hooks.localTime = [](int& h, int& m, int& s) { h = 12, m = 34, s = 56; };
    ctx.hooks.runFirmwareUpdate = [this] { ++firmwareUpdates; };
    ctx.RunReaderInline(clock);
    ctx.StartWithoutMainWindow(LanguageId::English);
  }

  static SimScenario BuiltIn(const std::string& name) {
    std::string error;
    auto scenario = BuiltInScenarios::Resolve(name, error);
    EXPECT_TRUE(scenario.has_value()) << error;
    return scenario.value_or(SimScenario{});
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

  TempFolder folder;  // the temporary recording
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  SettingsStoreMemory store;  // never read: there is no main window's start-up
  std::unique_ptr<SimModule> sim;
  AppContext ctx{AppEnvironment{clock, scheduler, ui, *sim, store, folder.Path(), folder.Path()}};

  // The context's parts, by the names the tests know them.
  SessionState& session = ctx.session;
  PersistedState& settings = ctx.persisted;
  TextTable& texts = ctx.texts;
  EcuProfile& profile = ctx.profile;
  MainWindowState& window = ctx.window;
  ModuleLink& link = ctx.link;
  SessionController& controller = ctx.controller;
  LiveValues& live = ctx.liveValues;
  GraphValues& graph = ctx.graphValues;
  PolledLivePage& polledLive = *ctx.PolledLive();

  int firmwareUpdates = 0;
  std::size_t seen = 0;
};
