#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "settings/settings_store_memory.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"

// One program on virtual time: a scripted user and HID bus, settings in memory, work, data and
// runtime folders of its own.
struct AppFixture : ::testing::Test {
  TempFolder folder;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  ScriptedHidBackend bus;
  SettingsStoreMemory store;
  std::filesystem::path workFolder = MakeFolder("work");
  std::filesystem::path dataFolder = MakeFolder("data");
  std::filesystem::path lockFile = MakeFolder("run") / InstanceLock::kFileName;
  AppContext ctx{AppEnvironment{clock, scheduler, ui, bus, store, workFolder, dataFolder}};
  InstanceLock lock{lockFile};
  MainWindow window{ctx, lock};

  std::filesystem::path MakeFolder(const std::string& name) {
    std::filesystem::create_directories(folder.Path() / name);
    return folder.Path() / name;
  }

  // A settings key as a returning user has it: every value there, default settings.
  void ReturningUser(char language = '\x01') {
    auto& key = store.keys[kProgramKey];
    key["Language"] = std::string(1, language);
    key["Settings"] = "\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01";
    key["HLColor"] = "122";
    key["FAQ"] = "1001";
    key["Chart0"] = "0";
    key["Chart1"] = "1";
    key["Chart2"] = "2";
    key["Chart3"] = "3";
    key["OpenSave"] = workFolder.string();
  }

  void Start(int dpi = 96) {
    window.Initialize(StartupInputs{dpi, {}});
    ctx.RunReaderInline(clock);
  }

  void Ticks(int count) { clock.AdvanceBy(static_cast<std::int64_t>(count) * 50); }

  // An open module with an ECU session of the given kind, as Connect leaves it.
  void Connected(std::uint16_t mode) {
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(ctx.link.OpenModule(kModuleVendorId, kModuleProductId));
    ctx.session.moduleOpen = true;
    ctx.session.ecuConnected = true;
    ctx.session.ecuMode = mode;
    ctx.session.lastMode = mode;
  }

  // The command word of each report the module received, in order ("List", "Stop", "KDS1"...).
  std::vector<std::string> Words() const {
    static const char* const kWords[] = {
        "Boot_Upload", "Get_Type", "Get_ID", "Get_SN", "Power", "InitL", "Init0", "DisC.", "Start",
        "Stop",        "List",     "KDS1",   "KDS2",   "KDS3",  "KDS4",  "KDS5",  "Comm"};
    std::vector<std::string> words;
    for (const HidReport& r : bus.writes) {
      std::string found = "?";
      for (const char* word : kWords) {
        if (ReportHoldsText(r, word)) {
          found = word;
          break;
        }
      }
      words.push_back(found);
    }
    return words;
  }

  // Bytes 7..14 of a "List" report: the polling list.
  static std::vector<int> ListOf(const HidReport& r) {
    return std::vector<int>(r.begin() + 7, r.begin() + 15);
  }
};
