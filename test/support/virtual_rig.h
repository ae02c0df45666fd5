#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/session_controller.h"
#include "base/session_state.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "ecu/dlg_kds1.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "lang/user_settings.h"
#include "link/module_link.h"
#include "sim/built_in_scenarios.h"
#include "sim/sim_module.h"
#include "support/scripted_ui.h"

// The program's session machinery against the virtual vehicle on a virtual clock: the real
// controller, link, reader (inline) and recorder, the sim module at K-line pace.
struct VirtualRig {
  explicit VirtualRig(const std::string& scenario = "polled") : VirtualRig(BuiltIn(scenario)) {}

  explicit VirtualRig(SimScenario scenario, SimPacing pacing = SimPacing())
      : sim(std::make_unique<SimModule>(std::move(scenario), pacing, &clock)),
        link(*sim, ui, session, clock),
        controller(session, link, scheduler, clock, ui, texts, profile, window, Hooks()) {
    texts.ApplyLanguage(LanguageId::English, settings);
    link.UseInlineReader();
    clock.SetAfterEventHook([this] { link.PumpReader(); });
    controller.RelabelMainWindow();
    controller.StartTimer();
    scheduler.StartTimer(kds1.TimerId(), 10, [this] { kds1.Tick(); });
    // The identifier-polled family's pages take each report on their 10 ms ticks.
    scheduler.StartTimer(timer_id::kDialog1, 10, [this] {
      if (session.ecuMode != ecu_mode::kFiItemList && session.currentPage != page::kKds1) {
        link.reportPending = false;
      }
    });
  }

  static SimScenario BuiltIn(const std::string& name) {
    std::string error;
    auto scenario = BuiltInScenarios::Resolve(name, error);
    EXPECT_TRUE(scenario.has_value()) << error;
    return scenario.value_or(SimScenario{});
  }

  SessionHooks Hooks() {
    SessionHooks hooks;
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
  UserSettings settings;
  TextTable texts;
  EcuProfile profile;
  MainWindowState window;
  std::unique_ptr<SimModule> sim;
  ModuleLink link;
  SessionController controller;
  CDlgKDS1 kds1{session, link, profile};
  int firmwareUpdates = 0;
  std::size_t seen = 0;
};
