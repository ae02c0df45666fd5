// The program's parts as the context builds and wires them: the hooks it fills, the pages and the
// recording it runs against the virtual vehicle, and its end on a clock that goes on.
#include "app/app_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "link/no_device_backend.h"
#include "settings/settings_store_memory.h"
#include "support/scripted_ui.h"
#include "support/settings_temp_folder.h"
#include "support/virtual_rig.h"

namespace {

// A context on virtual time with no module on the bus.
struct BareContext {
  TempFolder folder;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  ScriptedUi ui;
  NoDeviceBackend bus;
  SettingsStoreMemory store;
};

TEST(AppContextTest, FillsOnlyTheHooksOfPartsItOwns) {
  BareContext bare;
  AppContext ctx(AppEnvironment{bare.clock, bare.scheduler, bare.ui, bare.bus, bare.store,
                                bare.folder.Path(), bare.folder.Path()});
  // The rest are windows, files and checks other parts provide; an empty one is skipped.
  const SessionHooks& h = ctx.hooks;
  const struct {
    const char* name;
    bool filled;
  } kHooks[] = {
      {"openPendingFile", static_cast<bool>(h.openPendingFile)},
      {"runSettings", static_cast<bool>(h.runSettings)},
      {"runUpdateCheck", static_cast<bool>(h.runUpdateCheck)},
      {"runFirmwareUpdate", static_cast<bool>(h.runFirmwareUpdate)},
      {"isReplaying", static_cast<bool>(h.isReplaying)},
      {"replayTick", static_cast<bool>(h.replayTick)},
      {"replayTime", static_cast<bool>(h.replayTime)},
      {"reapplyCommonTexts", static_cast<bool>(h.reapplyCommonTexts)},
      {"closeTempRecording", static_cast<bool>(h.closeTempRecording)},
      {"localTime", static_cast<bool>(h.localTime)},
  };
  for (const auto& hook : kHooks) {
    EXPECT_FALSE(hook.filled) << hook.name;
  }

  ASSERT_TRUE(h.resetLiveTexts);
  ctx.liveValues[3] = "1250";
  h.resetLiveTexts();
  EXPECT_EQ(ctx.liveValues[3], kNoValueText);
  EXPECT_EQ(ctx.link.TempRecordingPath(), bare.folder.Path() / AppContext::kTempRecordingName);
}

TEST(AppContextTest, ItsEndLetsTheClockGoOnWithoutIt) {
  BareContext bare;
  auto ctx = std::make_unique<AppContext>(AppEnvironment{bare.clock, bare.scheduler, bare.ui,
                                                         bare.bus, bare.store, bare.folder.Path(),
                                                         bare.folder.Path()});
  ctx->RunReaderInline(bare.clock);
  ctx->StartWithoutMainWindow(LanguageId::English);
  bare.clock.AdvanceBy(200);
  ctx.reset();
  // Events after the context's end must not reach its freed reader (the sanitizers see that).
  int ran = 0;
  bare.clock.Post(bare.clock.NowMs() + 10, [&ran] { ++ran; });
  bare.clock.AdvanceBy(1000);
  EXPECT_EQ(ran, 1);
  for (const int id : {timer_id::kMain, timer_id::kPolledLive, timer_id::kAbs,
                       timer_id::kFreezeFrames, timer_id::kErrorCounters, timer_id::kActiveTests,
                       timer_id::kItemListLive, timer_id::kItemListCodes}) {
    EXPECT_FALSE(bare.scheduler.IsTimerRunning(id)) << id;
  }
}

// Whichever tab is shown, its page takes each report off the link, so that the next one arrives
// and goes into the recording in the work folder.
TEST(AppContextTest, EveryTabOfTheSessionKeepsTheRecordingGoing) {
  VirtualRig rig;
  rig.UntilReady();
  rig.Connect(0);
  rig.Ticks(60);  // identified; the trouble codes have switched to their tab
  ASSERT_TRUE(rig.session.ecuConnected);
  ASSERT_GE(rig.window.tabs.size(), 3u);
  const std::filesystem::path recording = rig.link.TempRecordingPath();
  EXPECT_EQ(recording.parent_path(), rig.folder.Path());

  for (std::size_t tab = 0; tab < rig.window.tabs.size(); ++tab) {
    SCOPED_TRACE(rig.window.tabs[tab].label);
    rig.controller.SelectTab(static_cast<int>(tab));
    rig.Ticks(2);
    ASSERT_EQ(rig.session.currentPage, rig.window.tabs[tab].page);
    const std::uint32_t records = rig.link.RecordCount();
    const auto bytes = std::filesystem::file_size(recording);
    rig.Ticks(40);
    EXPECT_GE(rig.link.RecordCount(), records + 10);
    EXPECT_GT(std::filesystem::file_size(recording), bytes);
    EXPECT_TRUE(rig.session.ecuConnected);
  }
  EXPECT_TRUE(rig.ui.boxes.empty());
}

}  // namespace
