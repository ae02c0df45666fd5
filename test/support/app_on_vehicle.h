#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "settings/settings_store_memory.h"
#include "sim/sim_module.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"

// The program as the main window runs it, on a virtual vehicle at K-line pace and virtual time:
// what a person does in the main window, and what the module receives.
struct AppOnVehicle : ::testing::Test {
  TempFolder folder;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  SettingsStoreMemory store;
  std::unique_ptr<SimModule> sim;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<InstanceLock> lock;
  std::unique_ptr<MainWindow> window;

  // A returning user (no Settings window) on the built-in vehicle or scenario file `scenario`.
  void Start(const std::string& scenario) {
    SimOptions options;
    options.scenario = scenario;
    std::string error;
    sim = MakeSimModule(options, &clock, error);
    ASSERT_TRUE(sim) << error;
    store.keys[kProgramKey]["Language"] = "\x01";
    ctx = std::make_unique<AppContext>(
        AppEnvironment{clock, scheduler, ui, *sim, store, folder.Path(), folder.Path()});
    ctx->RunReaderInline(clock);
    lock = std::make_unique<InstanceLock>(folder.Path() / InstanceLock::kFileName);
    window = std::make_unique<MainWindow>(*ctx, *lock);
    window->Initialize(StartupInputs{96, {}});
  }

  // Main-timer ticks until the condition holds; false when it did not within the limit.
  bool TicksUntil(const std::function<bool()>& condition, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) {
        return true;
      }
      clock.AdvanceBy(50);
    }
    return condition();
  }
};
